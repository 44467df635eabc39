// The viewport against real GL: loading, applying and resizing, and its pixel-unit drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/VekViewport.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

class VekViewportGLTest : public ::testing::Test {
 protected:
  void SetUp() override { pixelexpect::resetState(); }
};

VekViewport glViewportNow() {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  VekViewport result;
  result.x = v[0];
  result.y = v[1];
  result.width = v[2];
  result.height = v[3];
  return result;
}

TEST_F(VekViewportGLTest, LoadsAppliesAndResizes) {
  glViewport(3, 5, 70, 90);
  VekViewport loaded(true);
  EXPECT_EQ(loaded.x, 3);
  EXPECT_EQ(loaded.y, 5);
  EXPECT_EQ(loaded.width, 70);
  EXPECT_EQ(loaded.height, 90);
  EXPECT_EQ(VekViewport(false), VekViewport());

  glViewport(0, 0, kSize, kSize);
  loaded.apply();
  EXPECT_EQ(glViewportNow(), loaded);

  loaded.resize(40, 30);
  EXPECT_EQ(loaded.x, 3);
  EXPECT_EQ(loaded.y, 5);
  EXPECT_EQ(glViewportNow(), loaded);

  glViewport(1, 2, 3, 4);
  loaded.current();
  EXPECT_EQ(loaded, glViewportNow());
}

// A white drawing in a pixel-unit projection of the viewport at (10, 20), 30 x 25.
std::vector<unsigned char> drawInViewport(void (VekViewport::*draw)() const) {
  VekViewport v;
  v.x = 10;
  v.y = 20;
  v.width = 30;
  v.height = 25;
  v.apply();
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, v.width, 0, v.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  (v.*draw)();
  return gltest::readRGB(0, 0, kSize, kSize);
}

TEST_F(VekViewportGLTest, DrawRectCoversExactlyTheViewport) {
  const auto rgb = drawInViewport(&VekViewport::drawRect);
  std::vector<unsigned char> expected(rgb.size(), 0);
  for (int y = 20; y < 45; ++y)
    for (int x = 10; x < 40; ++x)
      for (int c = 0; c < 3; ++c) expected[(static_cast<size_t>(y) * kSize + x) * 3 + c] = 255;
  EXPECT_TRUE(pixelexpect::rgbMatches(rgb, expected, kSize, kSize));
}

// An outline of lit pixels: rows bottom and top, columns left and right. The four
// corner pixels are left as drawn in `actual`, since whether a line loop lights a
// corner depends on the rasteriser's rule for segment ends.
std::vector<unsigned char> outline(const std::vector<unsigned char>& actual, int left, int right,
                                   int bottom, int top) {
  std::vector<unsigned char> rgb(static_cast<size_t>(kSize) * kSize * 3, 0);
  const auto index = [](int x, int y) { return (static_cast<size_t>(y) * kSize + x) * 3; };
  for (int x = left; x <= right; ++x) {
    for (int c = 0; c < 3; ++c) rgb[index(x, bottom) + c] = rgb[index(x, top) + c] = 255;
  }
  for (int y = bottom; y <= top; ++y) {
    for (int c = 0; c < 3; ++c) rgb[index(left, y) + c] = rgb[index(right, y) + c] = 255;
  }
  for (int x : {left, right})
    for (int y : {bottom, top})
      for (int c = 0; c < 3; ++c) rgb[index(x, y) + c] = actual[index(x, y) + c];
  return rgb;
}

// Lines on integer coordinates fall on pixel edges, and which of the two neighbouring
// rows or columns a rasteriser lights is its own choice (llvmpipe takes the row below
// y = 0 and the column left of x = 0, just outside the viewport), but it chooses alike
// for parallel sides. The viewport spans columns 10..39 and rows 20..44; the loop runs
// through x = 0 and 29, y = 0 and 24, so the outline is one of four candidates.
TEST_F(VekViewportGLTest, DrawOutlineLightsOneRingOfPixels) {
  const auto rgb = drawInViewport(&VekViewport::drawOutline);
  bool matched = false;
  for (int dx : {0, 1})
    for (int dy : {0, 1})
      matched = matched || rgb == outline(rgb, 10 - dx, 39 - dx, 20 - dy, 44 - dy);
  if (!matched) {
    EXPECT_TRUE(pixelexpect::rgbMatches(rgb, outline(rgb, 10, 39, 20, 44), kSize, kSize))
        << "matches none of the four candidate outlines; shown against the inside one";
  }
}

}  // namespace
