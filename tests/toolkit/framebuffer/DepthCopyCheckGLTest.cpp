// The depth-copy check: its verdict is what comparing the copied depth with drawn depth,
// pixel by pixel, finds on this context, and it leaves the GL state as it found it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"

namespace {

constexpr int kSize = gltest::kWindowSize;
constexpr int kHalf = kSize / 2;

std::vector<unsigned int> rightHalfDepth() {
  std::vector<unsigned int> depth(static_cast<std::size_t>(kHalf) * kSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(kHalf, 0, kHalf, kSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
  return depth;
}

// Whether every depth the copy wrote into the right half equals the depth drawing the ramp
// there gives, read back as integers.
bool copyMatchesDrawing(const VekViewport& v) {
  pixelexpect::resetState();
  glEnable(GL_DEPTH_TEST);
  drawAndCopyDepthRamp(v);
  const std::vector<unsigned int> copied = rightHalfDepth();
  glViewport(kHalf, 0, kHalf, kSize);
  glDepthFunc(GL_ALWAYS);
  drawDepthRamp();
  const std::vector<unsigned int> drawn = rightHalfDepth();
  pixelexpect::resetState();
  return copied == drawn;
}

TEST(DepthCopyCheckGLTest, AgreesWithTheCopiedDepthAndKeepsTheState) {
  VekViewport v;
  v.width = kSize;
  v.height = kSize;
  const bool expected = copyMatchesDrawing(v);

  pixelexpect::resetState();
  gltest::setUnusualState();
  glViewport(3, 5, 60, 70);
  const gltest::GLStateSnapshot before = gltest::GLStateSnapshot::takeWide();
  EXPECT_EQ(depthCopyIsExact(v), expected);
  EXPECT_TRUE(gltest::stateKept(before));
  gltest::clearUnusualState();
  pixelexpect::resetState();
}

}  // namespace
