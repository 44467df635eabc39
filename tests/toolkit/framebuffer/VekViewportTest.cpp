// Viewport arithmetic: validity, size, alignment inside an outer viewport and shrinking.
#include <gtest/gtest.h>

#include "toolkit/framebuffer/VekViewport.h"

namespace {

// Checks how a viewport judges its own validity, compares with another, aligns itself inside an
// outer viewport and shrinks. The make helper builds both the inputs and the expected results, so
// the tests compare whole viewports and also notice a value that should have stayed put. The two
// alignment tests run tables of AlignCase against the shared kOuter. An alignment call moves the
// viewport and also returns whether the outcome is valid, and the tests check both.
VekViewport make(int x, int y, int width, int height) {
  VekViewport v;
  v.x = x;
  v.y = y;
  v.width = width;
  v.height = height;
  return v;
}

TEST(VekViewportTest, DefaultIsZeroAndInvalid) {
  const VekViewport v;
  EXPECT_EQ(v, make(0, 0, 0, 0));
  EXPECT_EQ(v.size(), 0);
  EXPECT_FALSE(v.valid());
}

// The smallest valid viewport is one pixel at the origin. The rejected ones differ from it in one
// value, so a failure points at a single condition.
TEST(VekViewportTest, ValidNeedsNonNegativeCornerAndPositiveSize) {
  EXPECT_TRUE(make(0, 0, 1, 1).valid());
  EXPECT_FALSE(make(-1, 0, 1, 1).valid());
  EXPECT_FALSE(make(0, -1, 1, 1).valid());
  EXPECT_FALSE(make(0, 0, 0, 1).valid());
  EXPECT_FALSE(make(0, 0, 1, 0).valid());
  EXPECT_EQ(make(3, 4, 7, 5).size(), 35);
}

// The unequal pairs differ in one value at a time, so a comparison that skipped a member would
// fail here.
TEST(VekViewportTest, EqualityComparesAllFourValues) {
  const VekViewport a = make(1, 2, 3, 4);
  EXPECT_EQ(a, make(1, 2, 3, 4));
  EXPECT_NE(a, make(9, 2, 3, 4));
  EXPECT_NE(a, make(1, 9, 3, 4));
  EXPECT_NE(a, make(1, 2, 9, 4));
  EXPECT_NE(a, make(1, 2, 3, 9));
}

// Mode 0 means left or top, 1 centred, 2 right or bottom. The valid member is the expected return
// value.
struct AlignCase {
  int mode;
  int innerSize;
  int expected;  // x for horizontal, y for vertical
  bool valid;
};

// Outer viewport: corner (10, 20), size 100 x 60.
const VekViewport kOuter = make(10, 20, 100, 60);

TEST(VekViewportTest, AlignHorizontal) {
  const AlignCase cases[] = {
      {0, 30, 10, true},    // left edge
      {1, 30, 45, true},    // 10 + 70 / 2
      {1, 31, 44, true},    // 10 + (69 >> 1): the odd pixel goes to the right
      {2, 30, 80, true},    // right edge: 10 + 100 - 30
      {1, 113, 3, true},    // wider than outer: 10 + (-13 >> 1) = 10 - 7
      {1, 125, -3, false},  // 10 + (-25 >> 1) = 10 - 13, left of the window
      {2, 120, -10, false},
  };
  for (const AlignCase& c : cases) {
    // The starting x of 5 must be overwritten, while y, width and height must survive.
    VekViewport v = make(5, 7, c.innerSize, 9);
    EXPECT_EQ(v.alignHorizontal(c.mode, kOuter), c.valid) << c.mode << " " << c.innerSize;
    // An invalid result is kept, not undone.
    EXPECT_EQ(v, make(c.expected, 7, c.innerSize, 9)) << c.mode << " " << c.innerSize;
  }
}

// GL's y grows upwards, so the top alignment gives the largest y. Halving by a shift rounds down
// for negative gaps too: -5 gives -3, where a division would give -2.
TEST(VekViewportTest, AlignVerticalCountsFromTheTop) {
  const AlignCase cases[] = {
      {0, 20, 60, true},    // top: 20 + 60 - 20
      {1, 20, 40, true},    // 20 + 40 / 2
      {1, 21, 39, true},    // 20 + (39 >> 1)
      {2, 20, 20, true},    // bottom
      {1, 65, 17, true},    // 20 + (-5 >> 1) = 20 - 3
      {0, 90, -10, false},  // taller than the outer top allows
  };
  for (const AlignCase& c : cases) {
    VekViewport v = make(5, 7, 9, c.innerSize);
    EXPECT_EQ(v.alignVertical(c.mode, kOuter), c.valid) << c.mode << " " << c.innerSize;
    EXPECT_EQ(v, make(5, c.expected, 9, c.innerSize)) << c.mode << " " << c.innerSize;
  }
}

// An unknown mode moves nothing and returns the validity of the viewport as it stands. The corner
// (5, 7) lies outside kOuter and still counts as valid, so validity does not mean containment.
TEST(VekViewportTest, OtherAlignModesOnlyReportValidity) {
  for (int mode : {-1, 3, 42}) {
    VekViewport v = make(5, 7, 9, 11);
    EXPECT_TRUE(v.alignHorizontal(mode, kOuter));
    EXPECT_TRUE(v.alignVertical(mode, kOuter));
    EXPECT_EQ(v, make(5, 7, 9, 11));
    VekViewport bad = make(-5, 7, 9, 11);
    EXPECT_FALSE(bad.alignHorizontal(mode, kOuter));
    EXPECT_FALSE(bad.alignVertical(mode, kOuter));
    EXPECT_EQ(bad, make(-5, 7, 9, 11));
  }
}

// A border of 4 moves the corner by 4 and takes 8 off both sizes: 100 becomes 92. A negative
// border grows the viewport back.
TEST(VekViewportTest, ShrinkMovesEveryEdgeInward) {
  VekViewport v = make(10, 20, 100, 60);
  EXPECT_TRUE(v.shrink(4));
  EXPECT_EQ(v, make(14, 24, 92, 52));
  EXPECT_TRUE(v.shrink(-4));
  EXPECT_EQ(v, make(10, 20, 100, 60));
}

}  // namespace
