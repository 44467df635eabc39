// Tests of Vector arithmetic, its in-place operations and its text form.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "toolkit/math/Vector.h"

namespace {

// A fresh stream for each call keeps the default number format, whatever manipulators another test
// has used.
std::string text(const Vector& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

TEST(VectorTest, DefaultAndConstants) {
  EXPECT_EQ(Vector(), Vector(0, 0, 0));
  EXPECT_EQ(VectorZero, Vector(0, 0, 0));
  EXPECT_EQ(VectorX, Vector(1, 0, 0));
  EXPECT_EQ(VectorY, Vector(0, 1, 0));
  EXPECT_EQ(VectorZ, Vector(0, 0, 1));
  EXPECT_EQ(VectorOne, Vector(1, 1, 1));
}

TEST(VectorTest, IndexReadsAndWritesComponents) {
  Vector v(1, 2, 3);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  v[1] = 7;
  EXPECT_EQ(v, Vector(1, 7, 3));
  // Reading through a const reference exercises indexing on a const Vector, which must see the
  // value just written.
  const Vector& c = v;
  EXPECT_EQ(c[1], 7);
}

TEST(VectorTest, EqualityIsExact) {
  // In doubles 0.1 + 0.2 is slightly more than 0.3, so a comparison with a tolerance would fail
  // here.
  EXPECT_NE(Vector(0.1 + 0.2, 0, 0), Vector(0.3, 0, 0));
  EXPECT_TRUE(Vector(1, 2, 3) != Vector(1, 2, 4));
  EXPECT_FALSE(Vector(1, 2, 3) != Vector(1, 2, 3));
}

TEST(VectorTest, Arithmetic) {
  const Vector a(1, 2, 3);
  const Vector b(-4, 0.5, 2);
  EXPECT_EQ(-a, Vector(-1, -2, -3));
  EXPECT_EQ(a + b, Vector(-3, 2.5, 5));
  EXPECT_EQ(a - b, Vector(5, 1.5, 1));
  EXPECT_EQ(a * 2.0, Vector(2, 4, 6));
  EXPECT_EQ(2.0 * a, Vector(2, 4, 6));
  // The reciprocal of 4 is a power of two and exact in binary, so these quotients can be compared
  // exactly.
  EXPECT_EQ(a / 4.0, Vector(0.25, 0.5, 0.75));
  // Division multiplies by the reciprocal: 3 * (1 / 10) is not the double nearest 0.3.
  EXPECT_EQ((Vector(3, 0, 0) / 10.0).x, 3.0 * (1.0 / 10.0));
  EXPECT_NE((Vector(3, 0, 0) / 10.0).x, 0.3);
}

TEST(VectorTest, DotCrossNormAndDistance) {
  EXPECT_EQ(dot(Vector(1, 2, 3), Vector(4, -5, 6)), 12);
  EXPECT_EQ(cross(VectorX, VectorY), VectorZ);
  EXPECT_EQ(cross(VectorY, VectorZ), VectorX);
  EXPECT_EQ(cross(VectorZ, VectorX), VectorY);
  // By components: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3. Swapping the
  // operands flips every sign.
  EXPECT_EQ(cross(Vector(1, 2, 3), Vector(4, 5, 6)), Vector(-3, 6, -3));
  EXPECT_EQ(cross(Vector(4, 5, 6), Vector(1, 2, 3)), Vector(3, -6, 3));
  // norm() is the squared length, 9 + 16 + 144 = 169; length() is its root.
  EXPECT_EQ(Vector(3, 4, 12).norm(), 169);
  EXPECT_EQ(Vector(3, 4, 12).length(), 13);
  // Squared as well: the differences 3, 4 and 0 give 9 + 16 = 25.
  EXPECT_EQ(dist2(Vector(1, 1, 1), Vector(4, 5, 1)), 25);
}

TEST(VectorTest, PlaneNormalFollowsWindingAndIsNotNormalised) {
  // The edges from the first corner are (2, 0, 0) and (0, 3, 0); their cross product has length 6,
  // twice the triangle's area.
  EXPECT_EQ(planeNormal(Vector(1, 1, 0), Vector(3, 1, 0), Vector(1, 4, 0)), Vector(0, 0, 6));
  EXPECT_EQ(planeNormal(Vector(1, 1, 0), Vector(1, 4, 0), Vector(3, 1, 0)), Vector(0, 0, -6));
}

TEST(VectorTest, Normalize) {
  Vector v(3, 0, -4);
  v.normalize();
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.z, -0.8);
  EXPECT_EQ(v.y, 0);
  EXPECT_DOUBLE_EQ(v.length(), 1.0);

  // A zero vector has no direction; it must stay zero rather than become NaN from a division by
  // zero length.
  Vector zero;
  zero.normalize();
  EXPECT_EQ(zero, VectorZero);
}

TEST(VectorTest, AbsMinMax) {
  Vector v(-1, 2, -3);
  v.abs();
  EXPECT_EQ(v, Vector(1, 2, 3));

  Vector lo(1, 5, -2);
  // Each component is chosen on its own, so the result can mix both vectors and equal neither.
  lo.vmin(Vector(2, -1, -2));
  EXPECT_EQ(lo, Vector(1, -1, -2));
  Vector hi(1, 5, -2);
  hi.vmax(Vector(2, -1, 0));
  EXPECT_EQ(hi, Vector(2, 5, 0));
}

// Components compare by magnitude: (1, -2, 2) ties y with z and gives axis 2, while (-3, 1, 2)
// gives 0.
TEST(VectorTest, DominantPrefersTheLaterAxisOnTies) {
  const struct {
    Vector v;
    int axis;
  } cases[] = {
      {Vector(1, 1, 0), 1},  {Vector(0, 0, 0), 2}, {Vector(-3, 1, 2), 0}, {Vector(1, -2, 2), 2},
      {Vector(1, 2, -1), 1}, {Vector(5, 5, 5), 2}, {Vector(2, 1, 2), 2},  {Vector(2, 1, 1), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.dominant(), c.axis) << text(c.v);
  }
}

TEST(VectorTest, TextUsesTheStreamFormat) {
  EXPECT_EQ(text(Vector(0.5, -1, 2)), "< 0.5,-1,2 >");
  EXPECT_EQ(text(VectorX), "< 1,0,0 >");
  // The default format is printf's %g with six significant digits.
  EXPECT_EQ(text(Vector(1e-7, 1234567, 1.0 / 3.0)), "< 1e-07,1.23457e+06,0.333333 >");

  std::ostringstream os;
  // fixed and setprecision stay set on the stream, so all three components must show two decimals.
  os << std::fixed << std::setprecision(2) << Vector(0.5, -1, 2);
  EXPECT_EQ(os.str(), "< 0.50,-1.00,2.00 >");
}

}  // namespace
