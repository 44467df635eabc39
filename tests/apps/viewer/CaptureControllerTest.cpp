// The automatic capture steps: which buffers each step saves, and when the captures are done.
#include <gtest/gtest.h>

#include <vector>

#include "apps/viewer/CaptureController.h"

namespace {

constexpr int kColor = 0xFF01;
constexpr int kStencil = 0xFF02;
constexpr int kDepth = 0xFF03;

TEST(CaptureControllerTest, CaptureSteps) {
  CaptureController c;
  EXPECT_TRUE(c.step().empty());  // inactive
  c.active = true;
  c.color = 2;
  c.depth = 1;
  c.stencil = 1;
  c.colorCRC = 3;
  EXPECT_EQ(c.step(), (std::vector<int>{kColor, kDepth, kStencil}));
  EXPECT_FALSE(c.done);
  EXPECT_EQ(c.step(), (std::vector<int>{kColor}));
  EXPECT_FALSE(c.done);  // colorCRC still delays completion by one step
  EXPECT_TRUE(c.step().empty());
  EXPECT_TRUE(c.done);
  EXPECT_FALSE(c.active);
  EXPECT_TRUE(c.step().empty());

  // Made active with nothing to count, it never completes.
  CaptureController idle;
  idle.active = true;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(idle.step().empty());
  EXPECT_FALSE(idle.done);
  EXPECT_TRUE(idle.active);
}

}  // namespace
