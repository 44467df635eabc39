// Tests of BoundingBox growth, merging and intersection.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Matrix.h"

namespace {

// Checks a box that grows around points through add, takes in other boxes through merge and
// answers overlap queries through intersects. The defined flag governs them all: while it is
// false, the stored corners carry no meaning, so adding starts a new extent, merging such a box in
// changes nothing and intersecting it yields false. The box helper itself goes through add, so a
// fault in add shows up in the other tests as well; look at the tests of add first.
BoundingBox box(const Vector& min, const Vector& max) {
  BoundingBox b;
  b.add({min, max});
  return b;
}

// Clearing drops just the flag and leaves the old corners readable, while a reset also zeroes
// them.
TEST(BoundingBoxTest, ResetAndClear) {
  BoundingBox b = box(Vector(1, 2, 3), Vector(4, 5, 6));
  b.clear();
  EXPECT_FALSE(b.defined);
  EXPECT_EQ(b.min, Vector(1, 2, 3));
  EXPECT_EQ(b.max, Vector(4, 5, 6));
  b.reset();
  EXPECT_FALSE(b.defined);
  EXPECT_EQ(b.min, VectorZero);
  EXPECT_EQ(b.max, VectorZero);
}

TEST(BoundingBoxTest, AddStartsAtTheFirstPointOfAnEmptyBox) {
  BoundingBox b;
  // An empty list must not turn the box into a defined point at the origin.
  b.add({});
  EXPECT_FALSE(b.defined);

  // Growing from zeroed corners instead of from the point itself would give a minimum of (0, -2,
  // 0).
  b.add({Vector(1, -2, 3)});
  EXPECT_TRUE(b.defined);
  EXPECT_EQ(b.min, Vector(1, -2, 3));
  EXPECT_EQ(b.max, Vector(1, -2, 3));

  // A cleared box forgets its old extent, which lay around the origin here.
  BoundingBox cleared = box(Vector(-5, -5, -5), Vector(5, 5, 5));
  cleared.clear();
  // Neither point is the lowest in all axes: the minimum takes x and z from the first and y from
  // the second.
  cleared.add({Vector(7, 8, 9), Vector(8, 7, 10)});
  EXPECT_EQ(cleared.min, Vector(7, 7, 9));
  EXPECT_EQ(cleared.max, Vector(8, 8, 10));
}

TEST(BoundingBoxTest, AddGrowsADefinedBox) {
  BoundingBox b = box(VectorZero, VectorOne);
  b.add({});
  EXPECT_EQ(b.max, VectorOne);
  // The minimum y stays 0, since both new points lie above it; the other bounds show that each
  // axis grows on its own.
  b.add({Vector(0.5, 3, -1), Vector(-2, 0.5, 0.5)});
  EXPECT_EQ(b.min, Vector(-2, 0, -1));
  EXPECT_EQ(b.max, Vector(1, 3, 1));
}

TEST(BoundingBoxTest, Merge) {
  const BoundingBox unit = box(VectorZero, VectorOne);
  BoundingBox empty;
  // A stray corner in an undefined box. Were merge to read it without looking at the flag, the
  // minimum below would become -9.
  empty.min = Vector(-9, -9, -9);

  BoundingBox b = unit;
  b.merge(empty);
  EXPECT_TRUE(b.defined);
  EXPECT_EQ(b.min, VectorZero);
  EXPECT_EQ(b.max, VectorOne);

  BoundingBox copy;
  copy.merge(unit);
  EXPECT_TRUE(copy.defined);
  EXPECT_EQ(copy.min, VectorZero);
  EXPECT_EQ(copy.max, VectorOne);

  b.merge(box(Vector(-1, 0.5, 0.25), Vector(0.5, 2, 0.5)));
  EXPECT_EQ(b.min, Vector(-1, 0, 0));
  EXPECT_EQ(b.max, Vector(1, 2, 1));

  BoundingBox none;
  none.merge(empty);
  EXPECT_FALSE(none.defined);
}

// The bounds are inclusive, so boxes that share just a face or a corner intersect. A gap in one
// axis is enough to separate them.
TEST(BoundingBoxTest, Intersects) {
  const BoundingBox unit = box(VectorZero, VectorOne);
  const struct {
    const char* what;
    BoundingBox other;
    bool expected;
  } cases[] = {
      {"overlapping", box(Vector(0.5, 0.5, 0.5), Vector(2, 2, 2)), true},
      {"contained", box(Vector(0.25, 0.25, 0.25), Vector(0.75, 0.75, 0.75)), true},
      {"containing", box(Vector(-1, -1, -1), Vector(2, 2, 2)), true},
      {"touching a face", box(Vector(1, 0, 0), Vector(2, 1, 1)), true},
      {"touching a corner", box(Vector(-1, -1, -1), VectorZero), true},
      {"apart in x", box(Vector(1.5, 0, 0), Vector(2, 1, 1)), false},
      {"apart in y", box(Vector(0, -2, 0), Vector(1, -0.5, 1)), false},
      {"apart in z", box(Vector(0, 0, 1.001), Vector(1, 1, 2)), false},
      {"empty", BoundingBox(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unit.intersects(c.other), c.expected) << c.what;
    // The relation must be symmetric, which matters most for the contained and containing cases.
    EXPECT_EQ(c.other.intersects(unit), c.expected) << c.what << ", reversed";
  }
  // The cleared copy still holds the corners of the unit box, so nothing but the flag can make
  // this false.
  BoundingBox empty = unit;
  empty.clear();
  EXPECT_FALSE(empty.intersects(unit));
}

TEST(BoundingBoxTest, BoxOfATransformedBox) {
  // The shapes bound a transformed box by adding its eight transformed corners.
  const Matrix m =
      matrixScale(Vector(2, 1, 1)) * matrixRotate(VectorZ, 45) * matrixTranslate(Vector(10, 0, -1));
  std::vector<Vector> corners;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z, which gives all eight corners of the
    // cube from -1 to 1.
    corners.push_back(m * Vector(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  }
  BoundingBox b;
  b.add(corners);
  // The largest x comes from the corner (2, 1) and the lowest y from (2, -1), so transforming just
  // the minimum and maximum corners would give too small a box. In z the range -1 to 1 is shifted
  // by -1.
  const double h = 3 / std::sqrt(2.0);  // the stretched corner (2, 1) turned by 45 degrees
  EXPECT_NEAR(b.min.x, 10 - h, 1e-12);
  EXPECT_NEAR(b.max.x, 10 + h, 1e-12);
  EXPECT_NEAR(b.min.y, -h, 1e-12);
  EXPECT_NEAR(b.max.y, h, 1e-12);
  EXPECT_NEAR(b.min.z, -2, 1e-12);
  EXPECT_NEAR(b.max.z, 0, 1e-12);
}

}  // namespace
