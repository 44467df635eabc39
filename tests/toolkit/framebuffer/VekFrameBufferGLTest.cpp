// Frame buffers against real GL: reading the current viewport, following viewport changes,
// drawing back and writing PPM and TGA images of colour, stencil and depth.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

class VekFrameBufferGLTest : public ::testing::Test {
 protected:
  void SetUp() override { pixelexpect::resetState(); }
};

// Colour of window pixel (x, y) in the test pattern; seed makes patterns differ.
unsigned char channel(int x, int y, int seed, int c) {
  const int values[3] = {x, y, x * 7 + y * 13 + seed};
  return static_cast<unsigned char>(values[c] & 255);
}

// Paints the pattern over the whole window, independently of the classes under test.
void paintPattern(int seed) {
  std::vector<unsigned char> rgb(static_cast<size_t>(kSize) * kSize * 3);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<size_t>(y) * kSize + x) * 3 + c] = channel(x, y, seed, c);
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRasterPos2f(-1, -1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// The pattern as a frame buffer of the rectangle should hold it: rows bottom-up.
std::vector<unsigned char> patternOf(int x0, int y0, int width, int height, int seed) {
  std::vector<unsigned char> rgb;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x)
      for (int c = 0; c < 3; ++c) rgb.push_back(channel(x, y, seed, c));
  return rgb;
}

std::vector<unsigned char> held(const VekFrameBufferRGB& fb) {
  return std::vector<unsigned char>(fb.data(), fb.data() + fb.size() * 3);
}

// Sets one window rectangle of the stencil or depth buffer by a scissored clear.
void clearRect(int x, int y, int width, int height, GLbitfield buffer) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glClear(buffer);
  glDisable(GL_SCISSOR_TEST);
}

void setStencil(int x, int y, int value) {
  glClearStencil(value);
  clearRect(x, y, 1, 1, GL_STENCIL_BUFFER_BIT);
}

void setDepth(int x, int y, int width, int height, double depth) {
  glClearDepth(depth);
  clearRect(x, y, width, height, GL_DEPTH_BUFFER_BIT);
}

template <typename FrameBuffer>
std::string ppmOf(const FrameBuffer& fb) {
  std::ostringstream out;
  fb.writePPM(out);
  return out.str();
}

template <typename FrameBuffer>
std::string tgaOf(const FrameBuffer& fb) {
  std::ostringstream out;
  fb.writeTGA(out);
  return out.str();
}

std::string bytes(std::initializer_list<int> values) {
  std::string result;
  for (int v : values) result.push_back(static_cast<char>(v));
  return result;
}

// 37 x 23: rows of 111 bytes, so a pack alignment other than 1 would skew them.
TEST_F(VekFrameBufferGLTest, ColourReadsTheCurrentViewport) {
  paintPattern(0);
  glViewport(16, 8, 37, 23);
  const VekFrameBufferRGB fb;
  EXPECT_EQ(fb.x(), 16);
  EXPECT_EQ(fb.y(), 8);
  EXPECT_EQ(fb.width(), 37);
  EXPECT_EQ(fb.height(), 23);
  EXPECT_EQ(fb.size(), 37 * 23);
  EXPECT_TRUE(pixelexpect::rgbMatches(held(fb), patternOf(16, 8, 37, 23, 0), 37, 23));
}

TEST_F(VekFrameBufferGLTest, ReadAgainReusesTheStoreUntilTheViewportChanges) {
  paintPattern(0);
  glViewport(16, 8, 37, 23);
  VekFrameBufferRGB fb;
  const unsigned char* store = fb.data();

  paintPattern(5);
  glViewport(16, 8, 37, 23);
  fb.read();
  EXPECT_EQ(fb.data(), store);
  EXPECT_TRUE(pixelexpect::rgbMatches(held(fb), patternOf(16, 8, 37, 23, 5), 37, 23, "same"));

  glViewport(100, 90, 64, 50);
  fb.read();
  EXPECT_EQ(fb.x(), 100);
  EXPECT_EQ(fb.y(), 90);
  EXPECT_EQ(fb.width(), 64);
  EXPECT_EQ(fb.height(), 50);
  EXPECT_TRUE(pixelexpect::rgbMatches(held(fb), patternOf(100, 90, 64, 50, 5), 64, 50, "larger"));

  glViewport(3, 4, 5, 6);
  fb.read();
  EXPECT_EQ(fb.size(), 30);
  EXPECT_TRUE(pixelexpect::rgbMatches(held(fb), patternOf(3, 4, 5, 6, 5), 5, 6, "smaller"));
}

// Drawn pixels land at the lower left corner of the current viewport, not where they were
// read, and the matrices and matrix mode come back as GL_MODELVIEW.
TEST_F(VekFrameBufferGLTest, ColourDrawsAtTheCurrentViewportCorner) {
  paintPattern(0);
  glViewport(16, 8, 37, 23);
  const VekFrameBufferRGB fb;
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(120, 130, 60, 60);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-5, 5, -5, 5, -5, 5);
  GLdouble before[16];
  glGetDoublev(GL_PROJECTION_MATRIX, before);
  fb.draw();

  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLdouble after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;

  std::vector<unsigned char> expected(static_cast<size_t>(kSize) * kSize * 3, 0);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      for (int c = 0; c < 3; ++c)
        expected[(static_cast<size_t>(130 + y) * kSize + 120 + x) * 3 + c] =
            channel(16 + x, 8 + y, 0, c);
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), expected, kSize, kSize));
}

TEST_F(VekFrameBufferGLTest, ColourWritesP6TopRowFirstAndTgaBottomRowFirst) {
  paintPattern(0);
  glViewport(16, 8, 3, 2);
  const VekFrameBufferRGB fb;
  const auto pixel = [](int x, int y) {
    return bytes({channel(x, y, 0, 0), channel(x, y, 0, 1), channel(x, y, 0, 2)});
  };
  const auto bgr = [](int x, int y) {
    return bytes({channel(x, y, 0, 2), channel(x, y, 0, 1), channel(x, y, 0, 0)});
  };
  EXPECT_EQ(ppmOf(fb), "P6\n3 2\n255\n" + pixel(16, 9) + pixel(17, 9) + pixel(18, 9) +
                           pixel(16, 8) + pixel(17, 8) + pixel(18, 8));
  EXPECT_EQ(tgaOf(fb), bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0}) + bgr(16, 8) +
                           bgr(17, 8) + bgr(18, 8) + bgr(16, 9) + bgr(17, 9) + bgr(18, 9));
}

// Stencil values of a 5 x 3 viewport at (20, 30), bottom row first.
const int kStencil[15] = {0, 1, 2, 3, 4, 200, 0, 255, 7, 1, 9, 9, 128, 0, 64};

void paintStencil() {
  for (int i = 0; i < 15; ++i) setStencil(20 + i % 5, 30 + i / 5, kStencil[i]);
}

TEST_F(VekFrameBufferGLTest, StencilWritesRawCountsAsP5AndNoTga) {
  paintStencil();
  glViewport(20, 30, 5, 3);
  const VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE> fb;
  for (int i = 0; i < 15; ++i) EXPECT_EQ(fb.data()[i], kStencil[i]) << i;
  std::string rows;
  for (int row = 2; row >= 0; --row)
    for (int col = 0; col < 5; ++col) rows.push_back(static_cast<char>(kStencil[row * 5 + col]));
  EXPECT_EQ(ppmOf(fb), "P5\n5 3\n255\n" + rows);
  EXPECT_EQ(tgaOf(fb), "");
}

// The caller's stencil write mask would otherwise block the restore; draw opens it and
// leaves it open.
TEST_F(VekFrameBufferGLTest, StencilDrawWritesEveryBitAndLeavesTheMaskOpen) {
  paintStencil();
  glViewport(20, 30, 5, 3);
  const VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE> fb;
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilMask(0);
  fb.draw();
  GLint mask = 0;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &mask);
  EXPECT_EQ(mask & 0xFF, 0xFF);
  const std::vector<unsigned char> stencil = gltest::readStencil(20, 30, 5, 3);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(stencil[i], kStencil[i]) << i;
  EXPECT_EQ(gltest::readStencil(25, 30, 1, 1)[0], 0) << "drew beyond the held width";
}

template <typename FrameBuffer>
class VekFrameBufferZGLTest : public VekFrameBufferGLTest {};

using DepthKinds = ::testing::Types<VekFrameBufferZ<float, GL_FLOAT>,
                                    VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT>>;
TYPED_TEST_SUITE(VekFrameBufferZGLTest, DepthKinds);

// Depth 0, 0.25, 0.5 and 1 in a 2 x 2 viewport at (40, 50), set by clears, scale to
// trunc(depth * 255) whichever type holds them: 0, 63, 127, 255.
TYPED_TEST(VekFrameBufferZGLTest, WritesScaledDepthOfTheRealBuffer) {
  setDepth(40, 50, 1, 1, 0.0);
  setDepth(41, 50, 1, 1, 0.25);
  setDepth(40, 51, 1, 1, 0.5);
  setDepth(41, 51, 1, 1, 1.0);
  glViewport(40, 50, 2, 2);
  const TypeParam fb;
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_EQ(fb.depthBits(), depthBits);
  EXPECT_EQ(ppmOf(fb), "P5\n2 2\n255\n" + bytes({127, 255, 0, 63}));
}

// Depth read, overwritten and drawn back: every value returns, at the current
// viewport's corner, whatever depth function the caller set (here GL_ALWAYS).
TYPED_TEST(VekFrameBufferZGLTest, DrawPutsTheDepthBack) {
  for (int x = 0; x < 64; ++x) setDepth(x, 0, 1, kSize, x / 63.0);
  glViewport(0, 0, 64, kSize);
  const TypeParam fb;
  const std::vector<float> saved = gltest::readDepth(0, 0, 64, kSize);
  setDepth(0, 0, 64, kSize, 0.5);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  fb.draw();
  // Floats come back exactly; unsigned ints within one step (see kMemoryTolerance).
  const double tolerance = std::is_same_v<TypeParam, VekFrameBufferZ<float, GL_FLOAT>>
                               ? 0.0
                               : pixelexpect::kMemoryTolerance;
  EXPECT_TRUE(
      pixelexpect::depthMatches(gltest::readDepth(0, 0, 64, kSize), saved, 64, kSize, tolerance));
}

// A one-row buffer whose values the test sets itself, to reach exact boundaries.
template <typename FrameBuffer, typename T>
void hold(FrameBuffer& fb, std::initializer_list<T> values) {
  glViewport(0, 0, static_cast<int>(values.size()), 1);
  fb.read();
  int i = 0;
  for (T v : values) fb.data()[i++] = v;
}

// zMax is 4294960384 (0xFFFFE500), so the value just below it is the last to give 254;
// 4294967295 gives 255.0004 before truncation and stays 255.
TEST_F(VekFrameBufferGLTest, UnsignedDepthScalesByItsZMax) {
  VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT> fb;
  hold(fb, {0u, 2147480192u, 4294960383u, 4294960384u, 4294967295u});
  EXPECT_EQ(ppmOf(fb), "P5\n5 1\n255\n" + bytes({0, 127, 254, 255, 255}));
  // TGA: floor(v) and the next two base-255 digits of v = value / zMax * 255, written
  // by the encoder in blue, green, red order, so the most significant byte comes last.
  EXPECT_EQ(tgaOf(fb), bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 1, 0, 24, 0}) +
                           bytes({0, 0, 0, 127, 127, 127, 254, 254, 254, 0, 0, 255, 26, 0, 255}));
}

TEST_F(VekFrameBufferGLTest, FloatDepthScalesByOne) {
  VekFrameBufferZ<float, GL_FLOAT> fb;
  hold(fb, {0.0f, 0.25f, 0.5f, 1.0f});
  EXPECT_EQ(ppmOf(fb), "P5\n4 1\n255\n" + bytes({0, 63, 127, 255}));
  // 0.25: v = 63.75, w = 0.75 * 255 = 191.25, then 0.25 * 255 = 63.75.
  EXPECT_EQ(tgaOf(fb), bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 0, 24, 0}) +
                           bytes({0, 0, 0, 63, 191, 63, 127, 127, 127, 0, 0, 255}));
}

}  // namespace
