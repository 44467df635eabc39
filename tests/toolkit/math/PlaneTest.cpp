// Tests of Plane distances.
#include <gtest/gtest.h>

#include "toolkit/math/Plane.h"

namespace {

TEST(PlaneTest, DefaultIsTheXYPlane) {
  const Plane p;
  EXPECT_EQ(p.point, VectorZero);
  EXPECT_EQ(p.normal, VectorZ);
  EXPECT_EQ(p.d, 0);
  EXPECT_EQ(p.distance(Vector(5, -3, 2)), 2);
  EXPECT_EQ(p.distance(Vector(5, -3, -2)), -2);
}

TEST(PlaneTest, DistanceIsInUnitsOfTheNormal) {
  const Plane p(Vector(1, 2, 3), Vector(0, 2, 0));
  // The offset is minus the dot product of normal and point: -(0 * 1 + 2 * 2 + 0 * 3) = -4.
  EXPECT_EQ(p.d, -4);
  EXPECT_EQ(p.distance(Vector(9, 2, -7)), 0);
  // 2 * 5 - 4 = 6: the point lies 3 above the plane, scaled by the normal's length of 2.
  EXPECT_EQ(p.distance(Vector(0, 5, 0)), 6);
  EXPECT_EQ(p.distance(Vector(0, 0, 0)), -4);

  const Plane slanted(Vector(1, 1, 1), Vector(1, 1, 1));
  EXPECT_EQ(slanted.d, -3);
  EXPECT_EQ(slanted.distance(Vector(2, 2, 2)), 3);
}

TEST(PlaneTest, InFrontIncludesThePlane) {
  // The normal points down, so the front is z <= 1; at z = 1.5 the distance is -0.5.
  const Plane p(Vector(0, 0, 1), Vector(0, 0, -1));
  EXPECT_TRUE(p.inFront(Vector(3, 4, 1)));
  EXPECT_TRUE(p.inFront(Vector(0, 0, 0)));
  EXPECT_FALSE(p.inFront(Vector(0, 0, 1.5)));
}

}  // namespace
