// Statistics histograms sampled from a known frame buffer and drawn over its lower half.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/shapes/VekFrameHistograms.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

// Fills the window: pixel i (in reading order) gets red i % 256, green i / 256 % 256,
// blue 7, and depth (i % 100 + 0.5) / 100, the middle of depth bin i % 100.
void drawPattern() {
  const std::size_t n = static_cast<std::size_t>(kSize) * kSize;
  std::vector<unsigned char> rgb(n * 3);
  std::vector<float> depth(n);
  for (std::size_t i = 0; i < n; ++i) {
    rgb[3 * i] = static_cast<unsigned char>(i % 256);
    rgb[3 * i + 1] = static_cast<unsigned char>(i / 256 % 256);
    rgb[3 * i + 2] = 7;
    depth[i] = static_cast<float>((i % 100 + 0.5) / 100.0);
  }
  const VekOrthoScope pixels(0, kSize, 0, kSize, -1, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos2i(0, 0);
  glDrawPixels(kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // Depth is written only through an enabled depth test; its fragments would also
  // paint the raster colour.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDrawPixels(kSize, kSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The bins a histogram of the given size gets from the values of pixels 0, step, 2 step...
std::vector<unsigned int> expectedBins(std::size_t bins, int pixels, int step,
                                       unsigned int (*bin)(int)) {
  std::vector<unsigned int> counts(bins, 0);
  for (int i = 0; i < pixels; i += step) ++counts[bin(i)];
  return counts;
}

class VekFrameHistogramsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pixelexpect::resetState();
    drawPattern();
  }
};

TEST_F(VekFrameHistogramsGLTest, Setup) {
  VekFrameHistograms histograms;
  struct Case {
    VekHistogram& histogram;
    VekColor color;
    int size;
    double max;
  };
  const Case cases[] = {{histograms.red(), VekColor(1.0, 0.0, 0.0, 1.0), 256, 256.0},
                        {histograms.green(), VekColor(0.0, 1.0, 0.0, 1.0), 256, 256.0},
                        {histograms.blue(), VekColor(0.0, 0.0, 1.0, 1.0), 256, 256.0},
                        {histograms.depth(), VekColor(1.0, 1.0, 1.0, 1.0), 100, 1.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.color, c.histogram.color());
    EXPECT_FALSE(c.histogram.visible());
    EXPECT_EQ(c.size, c.histogram.size());
    EXPECT_EQ(0.0, c.histogram.min());
    EXPECT_EQ(c.max, c.histogram.max());
    EXPECT_TRUE(c.histogram.line());
  }
  histograms.zBuffer() = true;
  EXPECT_TRUE(histograms.depth().visible());
}

TEST_F(VekFrameHistogramsGLTest, SampleStep) {
  struct Case {
    int pixels, log2Samples, step;
  };
  const Case cases[] = {{640 * 480, 12, 75}, {640 * 480, 13, 37}, {4095, 12, 1}, {4096, 12, 1},
                        {8191, 13, 1},       {8192 * 3, 13, 3},   {0, 12, 1},    {1, 13, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.step, VekFrameHistograms::sampleStep(c.pixels, c.log2Samples)) << c.pixels;
}

TEST_F(VekFrameHistogramsGLTest, SamplesEveryStepthPixel) {
  VekFrameHistograms histograms;
  histograms.zBuffer() = true;
  histograms.gBuffer() = true;
  histograms.draw();
  // 65536 pixels: every 16th depth value and every 8th colour.
  const int n = kSize * kSize;
  EXPECT_EQ(4096u, histograms.depth().total());
  EXPECT_EQ(0u, histograms.depth().outside());
  EXPECT_EQ(expectedBins(100, n, 16, [](int i) { return static_cast<unsigned int>(i % 100); }),
            histograms.depth().bins());
  // The colour histograms are filled together, whichever of them is displayed.
  EXPECT_EQ(expectedBins(256, n, 8, [](int i) { return static_cast<unsigned int>(i % 256); }),
            histograms.red().bins());
  EXPECT_EQ(std::vector<unsigned int>(256, 32), histograms.green().bins());
  std::vector<unsigned int> blue(256, 0);
  blue[7] = 8192;
  EXPECT_EQ(blue, histograms.blue().bins());
}

TEST_F(VekFrameHistogramsGLTest, SmallViewportsSampleEveryPixel) {
  VekFrameHistograms histograms;
  histograms.rBuffer() = true;
  histograms.zBuffer() = true;
  glViewport(0, 0, 50, 40);
  histograms.draw();
  EXPECT_EQ(2000u, histograms.depth().total());
  EXPECT_EQ(2000u, histograms.red().total());
  EXPECT_EQ(2000u, histograms.blue().bins()[7]);
  // Row y, column x holds pixel 256 y + x of the pattern.
  std::vector<unsigned int> red(256, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ++red[static_cast<std::size_t>((256 * y + x) % 256)];
  EXPECT_EQ(red, histograms.red().bins());
  glViewport(0, 0, 0, 0);
  histograms.draw();
  EXPECT_EQ(0u, histograms.red().total());
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(VekFrameHistogramsGLTest, DrawsOverTheLowerHalfOnly) {
  const std::vector<unsigned char> before = gltest::readRGB(0, 0, kSize, kSize);
  VekFrameHistograms histograms;
  // Nothing displayed: nothing sampled, nothing drawn.
  histograms.red().addIndex(3);
  histograms.draw();
  EXPECT_EQ(1u, histograms.red().total());
  EXPECT_TRUE(
      pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), before, kSize, kSize, "hidden"));
  histograms.zBuffer() = true;
  const gltest::GLStateSnapshot state = gltest::GLStateSnapshot::take();
  histograms.draw();
  EXPECT_TRUE(gltest::stateKept(state));
  const std::vector<unsigned char> after = gltest::readRGB(0, 0, kSize, kSize);
  const std::size_t half = static_cast<std::size_t>(kSize) * kSize / 2 * 3;
  EXPECT_TRUE(std::equal(before.begin() + half, before.end(), after.begin() + half))
      << "the upper half changed";
  // The depth values are spread evenly, so the graph is a white line near the
  // top of the lower half.
  int white = 0;
  for (std::size_t i = 0; i < half; i += 3)
    white += after[i] == 255 && after[i + 1] == 255 && after[i + 2] == 255 ? 1 : 0;
  EXPECT_GT(white, kSize / 2);
}

}  // namespace
