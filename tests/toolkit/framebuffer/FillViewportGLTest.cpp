// Full-viewport quads: the depth they land at, the area they cover and the state they keep.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/FillViewport.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

class FillViewportGLTest : public ::testing::Test {
 protected:
  void SetUp() override { pixelexpect::resetState(); }
};

// The quad goes through a float vertex transform before the 24-bit depth buffer
// rounds it, so its depth may sit a couple of buffer steps from d; four steps
// (about 2.4e-7) allow for that and still tell 0 from 1e-6.
constexpr double kTolerance = 4 * pixelexpect::kDepthStep;

TEST_F(FillViewportGLTest, DrawsOverTheViewportAtTheClampedDepth) {
  struct Case {
    double d;
    float expected;
  };
  const Case cases[] = {{-0.5, 0.0f},
                        {0.0, 0.0f},
                        {0.25, 0.25f},
                        {0.75, 0.75f},
                        {1.0, 1.0f},
                        {2.0, 1.0f},
                        {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
  // Viewport (32, 48) 100 x 80 inside a window cleared to depth 0.5.
  for (const Case& c : cases) {
    glViewport(0, 0, kSize, kSize);
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(32, 48, 100, 80);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    fillViewportAtDepth(c.d);

    std::vector<float> expected(static_cast<size_t>(kSize) * kSize, 0.5f);
    for (int y = 48; y < 128; ++y)
      for (int x = 32; x < 132; ++x) expected[static_cast<size_t>(y) * kSize + x] = c.expected;
    EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), expected, kSize,
                                          kSize, kTolerance))
        << "d = " << c.d;
  }
}

TEST_F(FillViewportGLTest, NearAndFarAreDepthZeroAndOne) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  fillViewportNear();
  const std::vector<float> nearDepth = gltest::readDepth(0, 0, kSize, kSize);
  fillViewportFar();
  const std::vector<float> farDepth = gltest::readDepth(0, 0, kSize, kSize);
  const size_t count = static_cast<size_t>(kSize) * kSize;
  EXPECT_TRUE(pixelexpect::depthMatches(nearDepth, std::vector<float>(count, 0.0f), kSize, kSize,
                                        kTolerance, "near"));
  EXPECT_TRUE(pixelexpect::depthMatches(farDepth, std::vector<float>(count, 1.0f), kSize, kSize,
                                        kTolerance, "far"));
}

// The caller's depth test and colour mask decide: only pixels farther than the quad
// take it, and none when colour writes are off.
TEST_F(FillViewportGLTest, ObeysTheCallersDepthTestAndColourMask) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glViewport(0, 0, kSize / 2, kSize);
  fillViewportAtDepth(0.2);
  glViewport(0, 0, kSize, kSize);
  glDepthFunc(GL_LESS);
  glColor3f(0, 1, 0);
  fillViewportAtDepth(0.6);

  // Left half: white from the first quad; right half: green from the second.
  std::vector<unsigned char> expected(static_cast<size_t>(kSize) * kSize * 3, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = kSize / 2; x < kSize; ++x) {
      expected[(static_cast<size_t>(y) * kSize + x) * 3] = 0;
      expected[(static_cast<size_t>(y) * kSize + x) * 3 + 2] = 0;
    }
  }
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), expected, kSize, kSize));

  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glColor3f(1, 0, 0);
  fillViewportNear();
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), expected, kSize, kSize,
                                      "masked"));
}

// Lighting is off for the quad (it takes the plain current colour) and back on after;
// both matrices are restored and the matrix mode is left at GL_MODELVIEW.
TEST_F(FillViewportGLTest, DrawsUnlitAndRestoresLightingAndMatrices) {
  glEnable(GL_LIGHTING);
  glColor3f(1, 0, 0);
  glMatrixMode(GL_MODELVIEW);
  glTranslated(5, 6, 7);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-3, 3, -2, 2, -10, 10);
  GLdouble projection[16], modelView[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);

  fillViewportNear();

  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLdouble projectionAfter[16], modelViewAfter[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelViewAfter);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(projectionAfter[i], projection[i]) << i;
    EXPECT_EQ(modelViewAfter[i], modelView[i]) << i;
  }
  std::vector<unsigned char> red(static_cast<size_t>(kSize) * kSize * 3, 0);
  for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), red, kSize, kSize));
}

}  // namespace
