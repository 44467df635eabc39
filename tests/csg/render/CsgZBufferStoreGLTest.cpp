// The depth store in copy and memory mode: saving, merging by minimum, replacing, and the
// GL state it leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "csg/render/CsgZBufferStore.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"
#include "toolkit/framebuffer/FillViewport.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

// Sets the depth of a window rectangle with a scissored clear, whatever the GL state.
void setDepth(int x, int y, int width, int height, double depth) {
  glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glClearDepth(depth);
  glClear(GL_DEPTH_BUFFER_BIT);
  glPopAttrib();
}

// State a renderer may have left before a save or restore; none of it may stop either.
void setHostileState() {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NEVER, 0, ~0u);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_NEVER);
}

GLint integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// What restore leaves in force, whatever came before.
void expectRestoreState(GLenum depthFunc) {
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLboolean colourMask[4], depthMask = GL_FALSE;
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  for (GLboolean m : colourMask) EXPECT_FALSE(m);
  EXPECT_TRUE(depthMask);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), static_cast<GLint>(depthFunc));
}

// Parameter: copy mode.
class CsgZBufferStoreGLTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    pixelexpect::resetState();
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    colour_ = gltest::readRGB(0, 0, kSize, kSize);
  }

  bool copyMode() const { return GetParam(); }
  // Width of the image the store keeps: the left half of the window in copy mode.
  int imageWidth() const { return copyMode() ? kSize / 2 : kSize; }
  std::vector<float> imageDepth() const { return gltest::readDepth(0, 0, imageWidth(), kSize); }
  double tolerance() const {
    return copyMode() ? csgfixtures::kCopyTolerance : pixelexpect::kMemoryTolerance;
  }

  // A: lower half of the image at 0.3, upper half at 0.7.
  void paintA() {
    setDepth(0, 0, imageWidth(), kSize / 2, 0.3);
    setDepth(0, kSize / 2, imageWidth(), kSize / 2, 0.7);
  }
  // B: left half of the image at 0.5 through the full-viewport quad, as the renderers reset
  // depth (in copy mode that also shows the store narrowed the viewport); right half at 0.2.
  void paintB() {
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    fillViewportAtDepth(0.5);
    glPopAttrib();
    setDepth(imageWidth() / 2, 0, imageWidth() / 2, kSize, 0.2);
  }

  void expectColourUntouched() {
    EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), colour_, kSize, kSize,
                                        "colour"));
  }

  std::vector<unsigned char> colour_;
};

TEST_P(CsgZBufferStoreGLTest, CopyModeDrawsIntoTheLeftHalf) {
  const CsgZBufferStore store(copyMode());
  const std::vector<GLint> expected = {0, 0, imageWidth(), kSize};
  EXPECT_EQ(gltest::viewportNow(), expected);
}

TEST_P(CsgZBufferStoreGLTest, MergeKeepsTheNearerDepth) {
  CsgZBufferStore store(copyMode());
  paintA();
  const std::vector<float> a = imageDepth();
  setHostileState();
  store.save();
  paintB();
  std::vector<float> expected = imageDepth();
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = std::min(expected[i], a[i]);
  setHostileState();
  store.restore(true);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), expected, imageWidth(), kSize, tolerance()));
  expectRestoreState(GL_LESS);
  expectColourUntouched();
}

TEST_P(CsgZBufferStoreGLTest, ReplaceBringsBackTheSavedDepth) {
  CsgZBufferStore store(copyMode());
  paintA();
  const std::vector<float> a = imageDepth();
  setHostileState();
  store.save();
  paintB();
  setHostileState();
  store.restore(false);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), a, imageWidth(), kSize, tolerance()));
  expectRestoreState(GL_ALWAYS);
  expectColourUntouched();
}

// The renderers save again after each merge; the latest save is what comes back.
TEST_P(CsgZBufferStoreGLTest, LaterSaveReplacesTheEarlierOne) {
  CsgZBufferStore store(copyMode());
  paintA();
  store.save();
  paintB();
  const std::vector<float> b = imageDepth();
  store.save();
  setDepth(0, 0, imageWidth(), kSize, 0.9);
  store.restore(false);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), b, imageWidth(), kSize, tolerance()));
}

// Several rectangles are kept at once, each given back in place; the pixels between them,
// and those outside a rectangle restored alone, keep the depth drawn since.
TEST_P(CsgZBufferStoreGLTest, SeveralRectanglesComeBackInPlace) {
  CsgZBufferStore store(copyMode());
  for (int x = 0; x < imageWidth(); ++x) setDepth(x, 0, 1, kSize, (x + 1) / 256.0);
  const std::vector<float> ramp = imageDepth();
  const CsgWindowRect low{3, 5, 20, 30};
  const CsgWindowRect high{30, 40, 25, 17};
  store.save(std::vector<CsgWindowRect>{low, CsgWindowRect(), high});
  const auto expectRampIn = [&](const std::vector<CsgWindowRect>& rects, const char* what) {
    std::vector<float> expected(ramp.size(), 0.9f);
    for (const CsgWindowRect& rect : rects)
      for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
          expected[static_cast<size_t>(y) * imageWidth() + x] =
              ramp[static_cast<size_t>(y) * imageWidth() + x];
    EXPECT_TRUE(
        pixelexpect::depthMatches(imageDepth(), expected, imageWidth(), kSize, tolerance(), what));
  };
  setDepth(0, 0, imageWidth(), kSize, 0.9);
  store.restore(false);
  expectRampIn({low, high}, "all");
  setDepth(0, 0, imageWidth(), kSize, 0.9);
  const CsgWindowRect part{35, 42, 10, 6};
  store.restore(true, part);
  expectRampIn({part}, "part");
}

// Saving must not disturb the caller's state: copy mode brackets its changes, memory mode
// changes only the pack alignment.
TEST_P(CsgZBufferStoreGLTest, SaveKeepsTheCallersState) {
  CsgZBufferStore store(copyMode());
  const std::vector<GLint> viewport = gltest::viewportNow();
  setHostileState();
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  store.save();
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_NEVER);
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  GLboolean colourMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  EXPECT_TRUE(colourMask[0] && !colourMask[1] && colourMask[2] && !colourMask[3]);
  EXPECT_EQ(gltest::viewportNow(), viewport);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
  expectColourUntouched();
}

INSTANTIATE_TEST_SUITE_P(BothModes, CsgZBufferStoreGLTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                           return mode.param ? "Copy" : "Memory";
                         });

class CsgZBufferStoreModeGLTest : public ::testing::Test {
 protected:
  void SetUp() override { pixelexpect::resetState(); }
};

// Viewport (0, 0) 255 x 256: image and copy are 127 columns each (0..126 and 127..253),
// and column 254 belongs to neither.
TEST_F(CsgZBufferStoreModeGLTest, CopyModeOddWidthLosesTheLastColumn) {
  glViewport(0, 0, 255, kSize);
  CsgZBufferStore store(true);
  EXPECT_EQ(gltest::viewportNow(), (std::vector<int>{0, 0, 127, kSize}));
  for (int x = 0; x < 255; ++x) setDepth(x, 0, 1, kSize, (x + 1) / 256.0);
  const std::vector<float> before = gltest::readDepth(0, 0, 255, kSize);
  store.save();

  // The right half now holds the left half; column 254 keeps its own depth.
  std::vector<float> expected = before;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < 127; ++x)
      expected[static_cast<size_t>(y) * 255 + 127 + x] = before[static_cast<size_t>(y) * 255 + x];
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, 255, kSize), expected, 255, kSize,
                                        csgfixtures::kCopyTolerance, "saved"));

  setDepth(0, 0, 127, kSize, 0.0);
  store.restore(false);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, 255, kSize), expected, 255, kSize,
                                        csgfixtures::kCopyTolerance, "restored"));
}

// A viewport that does not start at the window corner keeps its image and its copy inside
// itself: image at columns 6..105, copy at 106..205 (window coordinates).
TEST_F(CsgZBufferStoreModeGLTest, CopyModeWorksInAnOffsetViewport) {
  glViewport(6, 10, 200, 230);
  CsgZBufferStore store(true);
  EXPECT_EQ(gltest::viewportNow(), (std::vector<int>{6, 10, 100, 230}));
  for (int x = 6; x < 106; ++x) setDepth(x, 10, 1, 230, (x - 5) / 128.0);
  const std::vector<float> image = gltest::readDepth(6, 10, 100, 230);
  store.save();
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(106, 10, 100, 230), image, 100, 230,
                                        csgfixtures::kCopyTolerance, "saved"));
  const std::vector<float> outside = gltest::readDepth(0, 0, kSize, 10);
  setDepth(6, 10, 100, 230, 0.95);
  store.restore(false);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(6, 10, 100, 230), image, 100, 230,
                                        csgfixtures::kCopyTolerance, "restored"));
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, 10), outside, kSize, 10, 0.0,
                                        "below the viewport"));
}

// With nothing saved, restore in memory mode sets its listed state and nothing else:
// not the buffers, the viewport, the matrix mode or any other state.
TEST_F(CsgZBufferStoreModeGLTest, MemoryRestoreBeforeSaveChangesOnlyItsState) {
  for (bool merge : {true, false}) {
    pixelexpect::resetState();
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int x = 0; x < kSize; ++x) setDepth(x, 0, 1, kSize, x / 255.0);
    glViewport(3, 4, 100, 120);
    CsgZBufferStore store(false);
    EXPECT_EQ(gltest::viewportNow(), (std::vector<int>{3, 4, 100, 120}));
    const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
    const std::vector<unsigned char> colour = gltest::readRGB(0, 0, kSize, kSize);
    setHostileState();
    glEnable(GL_BLEND);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0x0F);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glMatrixMode(GL_PROJECTION);

    store.restore(merge);

    expectRestoreState(merge ? GL_LESS : GL_ALWAYS);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_NEVER);
    EXPECT_EQ(integer(GL_STENCIL_FAIL), GL_INCR);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_DECR);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);
    EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), 0x0F);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT_AND_BACK);
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 2);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_EQ(gltest::viewportNow(), (std::vector<int>{3, 4, 100, 120}));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_TRUE(
        pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), depth, kSize, kSize, 0.0));
    EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), colour, kSize, kSize));
  }
}

// Memory mode gives back every depth bit for bit, through a replace and a merge alike: a
// ramp over the whole depth range, saved and put back, passes an equal depth test
// everywhere when drawn again (the shading passes rely on this).
TEST_F(CsgZBufferStoreModeGLTest, MemoryRoundTripIsExact) {
  for (bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merge" : "replace");
    pixelexpect::resetState();
    glEnable(GL_DEPTH_TEST);
    CsgZBufferStore store(false);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawDepthRamp();
    store.save();
    setDepth(0, 0, kSize, kSize, merge ? 1.0 : 0.0);
    store.restore(merge);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_EQUAL);
    glColor3f(0, 1, 0);
    drawDepthRamp();
    const std::vector<unsigned char> rgb = gltest::readRGB(0, 0, kSize, kSize);
    std::size_t inexact = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
      if (rgb[i] != 0 || rgb[i + 1] != 255 || rgb[i + 2] != 0) ++inexact;
    EXPECT_EQ(inexact, 0u) << "of " << rgb.size() / 3 << " pixels";
  }
  pixelexpect::resetState();
}

}  // namespace

namespace {

// Copy mode copies only where the options say the context's depth copies are exact, and goes
// through memory elsewhere.
TEST(CsgZBufferStoreCopyTrustTest, CopyModeCopiesOnlyWhereTheOptionsTrustIt) {
  const struct {
    bool zBufferCopy;
    bool exact;
    bool copies;
    bool throughMemory;
  } cases[] = {
      {false, false, false, false},
      {true, false, false, true},
      {false, true, false, false},
      {true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "copy " << c.zBufferCopy << ", exact " << c.exact);
    CsgOptions options;
    options.zBufferCopy = c.zBufferCopy;
    options.depthCopiesExact = c.exact;
    EXPECT_EQ(storeCopies(options), c.copies);
    EXPECT_EQ(copyModeGoesThroughMemory(options), c.throughMemory);
  }
}

}  // namespace
