// Tests of Matrix products, transformations, inverses, determinants and decompositions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "toolkit/math/Matrix.h"

namespace {

// Checks matrix products, point transforms, rotations, inverses, determinants, decompositions and
// the POV-Ray text. The expected values rest on three conventions: elements are stored column by
// column, the left operand of a product applies first, and matrixRotate turns by minus the given
// angle. Results that come out exact are compared with EXPECT_EQ; those with rounding go through
// near. The decomposition tests feed the output of decompose through compose, which rebuilds a
// matrix, wherever the separate values are not unique. Random cases use fixed seeds.
constexpr double kPi = 3.14159265358979323846;
// Decompositions hold radians while matrixRotate takes degrees.
constexpr double kDegrees = 180.0 / kPi;

::testing::AssertionResult near(const Vector& actual, const Vector& expected,
                                double tolerance = 1e-12) {
  // A NaN coordinate fails these comparisons and so ends in the failure branch.
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream os;
  // Seventeen significant digits tell any two doubles apart, so a tiny difference is visible in
  // the message.
  os.precision(17);
  os << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionFailure() << os.str();
}

::testing::AssertionResult near(const Matrix& actual, const Matrix& expected,
                                double tolerance = 1e-12) {
  for (int i = 0; i < 16; ++i) {
    // Negated so that a NaN element counts as a mismatch.
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "element " << i << " is " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Builds a matrix from its elements written row by row, as one reads a matrix on paper.
Matrix fromRows(const double (&rows)[16]) {
  Matrix m;
  for (int r = 0; r < 4; ++r) {
    // The fourth number of the first row, an x translation, goes to element 12.
    for (int c = 0; c < 4; ++c) m[4 * c + r] = rows[4 * r + c];
  }
  return m;
}

// Adds xy times y and xz times z to x, and yz times z to y. With (0.3, -1, 2) the point (1, 1, 1)
// goes to (0.3, 3, 1). The diagonal stays 1, so a shear does not change the determinant.
Matrix shear(double xy, double xz, double yz) {
  Matrix m;
  m[4] = xy;
  m[8] = xz;
  m[9] = yz;
  return m;
}

// Composes a decomposition back into a matrix. The decomposition turns in the usual
// counter-clockwise sense, matrixRotate in the opposite one, hence the negated angles.
Matrix compose(const MatrixDecomposition& d) {
  // The factors apply from left to right: scale, shear, turns about x, y and z, then translation.
  // This order has to match the one decompose assumes, or the round trips fail. The perspective
  // values are not used.
  return matrixScale(Vector(d.scaleX, d.scaleY, d.scaleZ)) *
         shear(d.shearXY, d.shearXZ, d.shearYZ) * matrixRotate(VectorX, -d.rotateX * kDegrees) *
         matrixRotate(VectorY, -d.rotateY * kDegrees) *
         matrixRotate(VectorZ, -d.rotateZ * kDegrees) *
         matrixTranslate(Vector(d.translateX, d.translateY, d.translateZ));
}

std::string povray(const Matrix& m) {
  std::ostringstream os;
  m.povray(os);
  return os.str();
}

TEST(MatrixTest, DefaultIsIdentityAndStorageIsColumnMajor) {
  const Matrix m;
  EXPECT_TRUE(m.isIdentity());
  EXPECT_EQ(m, MatrixIdentity);
  // Multiples of 5 are the diagonal: 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;

  const Matrix t = matrixTranslate(Vector(1, 2, 3));
  EXPECT_EQ(t[12], 1);
  EXPECT_EQ(t[13], 2);
  EXPECT_EQ(t[14], 3);
  EXPECT_EQ(t.data()[13], 2);
  EXPECT_FALSE(t.isIdentity());

  const Matrix s = matrixScale(Vector(2, 3, 4));
  EXPECT_EQ(s[0], 2);
  EXPECT_EQ(s[5], 3);
  EXPECT_EQ(s[10], 4);
  EXPECT_EQ(matrixScale(5.0), matrixScale(Vector(5, 5, 5)));

  Matrix reset = t;
  reset.identity();
  EXPECT_TRUE(reset.isIdentity());
}

// The two zeros are equal as numbers but differ in their sign bit. An EXPECT_EQ on whole matrices
// therefore also demands matching signs of zero; use near where a computation may yield -0.
TEST(MatrixTest, EqualityIsBitForBit) {
  Matrix a;
  Matrix b;
  b[4] = -0.0;
  EXPECT_NE(a, b);
  EXPECT_FALSE(b.isIdentity());
  b[4] = 0.0;
  EXPECT_EQ(a, b);
}

TEST(MatrixTest, ProductAppliesTheLeftOperandFirst) {
  const Matrix scale = matrixScale(2.0);
  const Matrix move = matrixTranslate(Vector(1, 2, 3));
  // Scaling first takes (1, 1, 1) to (2, 2, 2) and then to (3, 4, 5). Moving first gives (2, 3,
  // 4), doubled to (4, 6, 8).
  EXPECT_EQ((scale * move) * Vector(1, 1, 1), Vector(3, 4, 5));
  EXPECT_EQ((move * scale) * Vector(1, 1, 1), Vector(4, 6, 8));

  // Storage terms: (a * b)(r, c) = sum over j of b(r, j) * a(j, c).
  const Matrix a = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Matrix b = fromRows({0, 1, 0, 2, 1, 0, 0, 3, 0, 0, 1, 4, 0, 0, 0, 1});
  // The first row of b is (0, 1, 0, 2), so the first row of the product is row two of a plus twice
  // row four: 5 + 26 and so on.
  const Matrix ba = fromRows({5 + 26, 6 + 28, 7 + 30, 8 + 32, 1 + 39, 2 + 42, 3 + 45, 4 + 48,
                              9 + 52, 10 + 56, 11 + 60, 12 + 64, 13, 14, 15, 16});
  EXPECT_EQ(a * b, ba);

  // The compound form appends b as a later transformation, just as a * b does.
  Matrix c = a;
  c *= b;
  EXPECT_EQ(c, ba);
}

TEST(MatrixTest, PointTransformDividesByW) {
  Matrix m = matrixTranslate(Vector(2, 4, 6));
  m[15] = 2.0;
  EXPECT_EQ(m * Vector(0, 0, 0), Vector(1, 2, 3));
  m[3] = 1.0;  // w = x + 2
  // Here w is 2 + 2 = 4, and the moved point (4, 4, 6) divided by it gives (1, 1, 1.5).
  EXPECT_EQ(m * Vector(2, 0, 0), Vector(1, 1, 1.5));
}

// Seen from the tip of the axis the turn is clockwise, so 90 degrees about z takes x to -y. The
// diagonal case tells the directions apart too: the opposite sense would take x to y instead of z.
TEST(MatrixTest, RotationTurnsByMinusTheAngle) {
  const struct {
    Vector axis;
    double degrees;
    Vector point;
    Vector expected;
  } cases[] = {
      {VectorZ, 90, VectorX, Vector(0, -1, 0)},
      {VectorZ, 90, VectorY, VectorX},
      {VectorZ, -90, VectorX, VectorY},
      {VectorX, 90, VectorY, Vector(0, 0, -1)},
      {VectorY, 90, VectorZ, Vector(-1, 0, 0)},
      {Vector(0, 0, 5), 90, VectorX, Vector(0, -1, 0)},  // the axis is normalised
      {VectorZ, 180, Vector(1, 2, 3), Vector(-1, -2, 3)},
      {VectorOne, 120, VectorX, VectorZ},  // a third turn about the diagonal
      {VectorZ, 0, Vector(1, 2, 3), Vector(1, 2, 3)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(near(matrixRotate(c.axis, c.degrees) * c.point, c.expected))
        << "axis " << c.axis << " by " << c.degrees;
  }
}

// A rotation keeps its axis and all lengths, and a determinant of +1 rules out a mirror. The last
// column must be exact, since a rotation adds no translation.
TEST(MatrixTest, RotationIsOrthonormalAndUndoneByTheOppositeAngle) {
  const Vector axis(1, -2, 0.5);
  const Matrix r = matrixRotate(axis, 37);
  EXPECT_TRUE(near(r * matrixRotate(axis, -37), MatrixIdentity));
  EXPECT_TRUE(near(r * axis, axis));
  EXPECT_NEAR(r.determinant(), 1.0, 1e-12);
  EXPECT_NEAR((r * Vector(3, 1, -2)).length(), Vector(3, 1, -2).length(), 1e-12);
  for (int i = 12; i < 16; ++i) EXPECT_EQ(r[i], i == 15 ? 1 : 0);
}

// A zero axis has no direction to normalise, and dividing by its length would fill the matrix with
// NaN.
TEST(MatrixTest, RotationAboutAZeroAxisIsTheIdentity) {
  EXPECT_TRUE(matrixRotate(VectorZero, 45).isIdentity());
}

TEST(MatrixTest, OrientPutsTheVectorsInTheColumns) {
  const Matrix m = matrixOrient(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9));
  EXPECT_EQ(m, fromRows({1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1}));
  EXPECT_EQ(m * VectorY, Vector(4, 5, 6));
}

TEST(MatrixTest, Determinant) {
  EXPECT_EQ(MatrixIdentity.determinant(), 1);
  EXPECT_EQ(matrixScale(Vector(2, 3, 4)).determinant(), 24);
  EXPECT_EQ((matrixScale(Vector(2, 3, 4)) * matrixTranslate(Vector(5, 6, 7))).determinant(), 24);
  // Swapping two axes mirrors space, which the negative sign shows.
  EXPECT_EQ(matrixOrient(VectorY, VectorX, VectorZ).determinant(), -1);
  const Matrix a = fromRows({2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 1, 0, 2, 1});
  EXPECT_EQ(a.determinant(), -1);
  const Matrix b = fromRows({1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 0, 1, 0, 2});
  EXPECT_EQ(b.determinant(), 50);
  // The determinant of a product is the product of the determinants: -1 times 50.
  EXPECT_NEAR((a * b).determinant(), -50, 1e-9);
  // The second row is twice the first, so the rows are dependent.
  EXPECT_EQ(fromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1}).determinant(), 0);
}

TEST(MatrixTest, InverseOfIdentityAndTranslationAreExact) {
  EXPECT_TRUE(MatrixIdentity.inverse().isIdentity());
  // The comparison is bit for bit, so the inverse must not leave a -0 in the elements that are
  // zero.
  EXPECT_EQ(matrixTranslate(Vector(1, -2, 3)).inverse(), matrixTranslate(Vector(-1, 2, -3)));
}

// The product is checked from both sides, and the transformed point must return. The bottom row
// elements 3 and 15 have to be exact, not merely close, so that the inverse stays affine.
TEST(MatrixTest, InverseOfAffineMatrices) {
  const Matrix m = matrixScale(Vector(2, -3, 0.5)) * shear(0.3, -1, 2) *
                   matrixRotate(Vector(1, 1, 0), 30) * matrixTranslate(Vector(4, -5, 6));
  const Matrix inverse = m.inverse();
  EXPECT_TRUE(near(m * inverse, MatrixIdentity));
  EXPECT_TRUE(near(inverse * m, MatrixIdentity));
  EXPECT_TRUE(near(inverse * (m * Vector(1, 2, 3)), Vector(1, 2, 3)));
  EXPECT_EQ(inverse[3], 0);
  EXPECT_EQ(inverse[15], 1);
}

TEST(MatrixTest, InverseOfProjectiveMatrices) {
  // A perspective projection: its bottom row is (0, 0, -1, 0).
  const Matrix frustum = fromRows({2, 0, 0.5, 0, 0, 3, -0.25, 0, 0, 0, -1.5, -2.5, 0, 0, -1, 0});
  EXPECT_TRUE(near(frustum * frustum.inverse(), MatrixIdentity));
  EXPECT_TRUE(near(frustum.inverse() * frustum, MatrixIdentity));

  // A homogeneous scale in element 15 alone also leaves the affine shortcut.
  Matrix half = matrixTranslate(Vector(2, 4, 6));
  half[15] = 2;
  const Matrix inverse = half.inverse();
  EXPECT_DOUBLE_EQ(inverse[15], 0.5);
  EXPECT_TRUE(near(inverse * half, MatrixIdentity));
  // The inverse's element 15 of 0.5 cancels the 2, so the division by w brings the point back.
  EXPECT_TRUE(near(inverse * (half * Vector(1, 2, 3)), Vector(1, 2, 3)));
}

// A caller cannot tell a failed inversion from the result alone, because the identity is also a
// genuine inverse; the determinant can tell. The cases cover an empty column, a flattened axis,
// dependent rows with a projective bottom row, and a matrix of zeros.
TEST(MatrixTest, SingularMatricesInvertToTheIdentity) {
  Matrix zeroColumn;
  zeroColumn[0] = 0;
  Matrix flat = matrixScale(Vector(1, 0, 1)) * matrixTranslate(Vector(1, 2, 3));
  Matrix projective = fromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1});
  Matrix zero = matrixScale(0.0);
  zero[15] = 0;
  for (const Matrix& m : {zeroColumn, flat, projective, zero}) {
    EXPECT_TRUE(m.inverse().isIdentity());
  }
}

// Includes the scales, which are 1 for the identity, so an all-zero result is distinct from the
// decomposition of an unchanged matrix.
void expectAllZero(const MatrixDecomposition& d) {
  const double values[] = {d.scaleX,       d.scaleY,       d.scaleZ,       d.shearXY,
                           d.shearXZ,      d.shearYZ,      d.rotateX,      d.rotateY,
                           d.rotateZ,      d.translateX,   d.translateY,   d.translateZ,
                           d.perspectiveX, d.perspectiveY, d.perspectiveZ, d.perspectiveW};
  for (double v : values) EXPECT_EQ(v, 0);
}

TEST(MatrixTest, DecomposeScaleAndTranslation) {
  const MatrixDecomposition d =
      (matrixScale(Vector(1, 2, 3)) * matrixTranslate(Vector(4, 5, 6))).decompose();
  EXPECT_EQ(d.scaleX, 1);
  EXPECT_EQ(d.scaleY, 2);
  EXPECT_EQ(d.scaleZ, 3);
  // With a tolerance of 0 the values must be exactly zero.
  EXPECT_TRUE(d.noShear(0));
  EXPECT_TRUE(d.noRotation(0));
  EXPECT_TRUE(d.noPerspective(0));
  EXPECT_EQ(d.translateX, 4);
  EXPECT_EQ(d.translateY, 5);
  EXPECT_EQ(d.translateZ, 6);
}

// A mirror in one axis comes back as three negative scales, which flip everything, and a half turn
// about x, which flips y and z back. The sign of the half turn is left open, since both directions
// give the same rotation.
TEST(MatrixTest, DecomposeMirrorGivesNegativeScalesAndAHalfTurn) {
  const Matrix mirror = matrixScale(Vector(-1, 1, 1));
  const MatrixDecomposition d = mirror.decompose();
  EXPECT_EQ(d.scaleX, -1);
  EXPECT_EQ(d.scaleY, -1);
  EXPECT_EQ(d.scaleZ, -1);
  EXPECT_TRUE(d.noShear(0));
  EXPECT_DOUBLE_EQ(std::fabs(d.rotateX), kPi);
  EXPECT_EQ(d.rotateY, 0);
  EXPECT_EQ(d.rotateZ, 0);
  EXPECT_TRUE(near(compose(d), mirror));
}

// The values can be compared one by one because the ranges make the decomposition unique. The
// scales lie between 0.2 and 3.2, the y turn stays short of 90 degrees, where the x and z turns
// merge, and the x and z turns stay clear of the jump between -180 and 180 degrees.
TEST(MatrixTest, DecomposeRecoversShearedRotatedMatrices) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    MatrixDecomposition in;
    in.scaleX = 0.2 + 1.5 * (unit(random) + 1);
    in.scaleY = 0.2 + 1.5 * (unit(random) + 1);
    in.scaleZ = 0.2 + 1.5 * (unit(random) + 1);
    in.shearXY = unit(random);
    in.shearXZ = unit(random);
    in.shearYZ = unit(random);
    in.rotateX = 0.99 * kPi * unit(random);
    in.rotateY = 0.49 * kPi * unit(random);
    in.rotateZ = 0.99 * kPi * unit(random);
    in.translateX = 10 * unit(random);
    in.translateY = 10 * unit(random);
    in.translateZ = 10 * unit(random);
    const Matrix m = compose(in);
    const MatrixDecomposition out = m.decompose();
    const double expected[] = {in.scaleX,  in.scaleY,     in.scaleZ,     in.shearXY,
                               in.shearXZ, in.shearYZ,    in.rotateX,    in.rotateY,
                               in.rotateZ, in.translateX, in.translateY, in.translateZ};
    const double actual[] = {out.scaleX,  out.scaleY,     out.scaleZ,     out.shearXY,
                             out.shearXZ, out.shearYZ,    out.rotateX,    out.rotateY,
                             out.rotateZ, out.translateX, out.translateY, out.translateZ};
    for (int k = 0; k < 12; ++k) {
      ASSERT_NEAR(actual[k], expected[k], 1e-9) << "case " << i << ", value " << k;
    }
    EXPECT_TRUE(out.noPerspective(0));
  }
}

TEST(MatrixTest, DecomposeMirroredShearedMatricesComposesBack) {
  // The language does not fix the order in which function arguments draw their numbers, so a case
  // number may stand for another matrix under a different compiler.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 100; ++i) {
    // The x scale lies between -1.5 and -0.5 and the y scale between 1 and 3, so the determinant
    // is negative throughout; shears and turns keep its sign.
    const Matrix m = matrixScale(Vector(-1 - 0.5 * unit(random), 2 + unit(random), 1)) *
                     shear(unit(random), unit(random), unit(random)) *
                     matrixRotate(Vector(unit(random), unit(random), 1), 180 * unit(random)) *
                     matrixTranslate(Vector(unit(random), unit(random), unit(random)));
    const MatrixDecomposition d = m.decompose();
    ASSERT_LT(d.scaleX * d.scaleY * d.scaleZ, 0) << "case " << i;
    // The separate values are not compared with the inputs, since decompose spreads the mirror
    // over the three scales. Just the rebuilt matrix has to agree.
    ASSERT_TRUE(near(compose(d), m, 1e-9)) << "case " << i;
  }
}

TEST(MatrixTest, DecomposeAtRightAnglesAboutY) {
  // Turning y by 90 degrees either way leaves only the sum or difference of the x and z turns
  // defined; x takes it and z is 0. These matrices are exact, without rounding noise.
  const struct {
    Matrix m;
    double rotateY;
  } cases[] = {
      {matrixOrient(Vector(0, 0, -1), Vector(0.6, 0.8, 0), Vector(0.8, -0.6, 0)), kPi / 2},
      {matrixOrient(Vector(0, 0, 1), Vector(-0.6, 0.8, 0), Vector(-0.8, -0.6, 0)), -kPi / 2},
  };
  for (const auto& c : cases) {
    const MatrixDecomposition d = c.m.decompose();
    EXPECT_DOUBLE_EQ(d.rotateY, c.rotateY);
    // The second column holds 0.6 and 0.8, the sine and cosine of the turn that remains.
    EXPECT_DOUBLE_EQ(d.rotateX, std::atan2(0.6, 0.8));
    EXPECT_EQ(d.rotateZ, 0);
    EXPECT_TRUE(near(compose(d), c.m));
  }

  // The same through rotation matrices, whose cosines of 90 degrees are rounding noise.
  for (double y : {90.0, -90.0}) {
    const Matrix m = matrixScale(Vector(1, 2, 3)) * matrixRotate(VectorX, 20) *
                     matrixRotate(VectorY, y) * matrixRotate(VectorZ, 50) *
                     matrixTranslate(Vector(1, 2, 3));
    // The computed cosine is tiny but not zero, so how the turn is split between x and z is not
    // checked, just the rebuilt matrix.
    EXPECT_TRUE(near(compose(m.decompose()), m, 1e-9)) << y;
  }
}

TEST(MatrixTest, DecomposeNormalisesByElement15AndDropsPerspective) {
  Matrix m = matrixScale(Vector(2, 4, 6)) * matrixTranslate(Vector(2, 4, 6));
  // All elements are divided by this 2 first, so the scale (2, 4, 6) comes out as (1, 2, 3), and
  // the translation likewise.
  m[15] = 2;
  const MatrixDecomposition d = m.decompose();
  EXPECT_EQ(d.scaleX, 1);
  EXPECT_EQ(d.scaleY, 2);
  EXPECT_EQ(d.scaleZ, 3);
  EXPECT_EQ(d.translateX, 1);
  EXPECT_EQ(d.translateY, 2);
  EXPECT_EQ(d.translateZ, 3);

  Matrix projective = m;
  // Elements 3 and 11 belong to the bottom row. They are discarded without disturbing scale or
  // translation, so such a matrix cannot be composed back from its decomposition.
  projective[3] = 0.5;
  projective[11] = -1;
  const MatrixDecomposition p = projective.decompose();
  EXPECT_TRUE(p.noPerspective(0));
  EXPECT_EQ(p.scaleY, 2);
  EXPECT_EQ(p.translateZ, 3);
}

// Three causes lead to the same zeros: element 15 is 0 and cannot be divided by, one axis is
// flattened, or one column is twice another although none is empty.
TEST(MatrixTest, DecomposeDegenerateMatricesGivesZeros) {
  Matrix noW = matrixScale(2.0);
  noW[15] = 0;
  expectAllZero(noW.decompose());
  expectAllZero((matrixScale(Vector(1, 0, 1)) * matrixTranslate(Vector(1, 2, 3))).decompose());
  expectAllZero(matrixOrient(Vector(1, 2, 3), Vector(2, 4, 6), VectorZ).decompose());
}

// The limits are inclusive and ignore the sign: the scales 1 and 1.5 differ by 0.5, which passes
// at 0.5 and fails at 0.25. The values are binary fractions, so the comparisons at the limit are
// exact.
TEST(MatrixTest, DecompositionTestsAllowTheTolerance) {
  MatrixDecomposition d;
  d.scaleX = 1;
  d.scaleY = 1.5;
  d.scaleZ = 1.25;
  EXPECT_TRUE(d.uniformScale(0.5));
  EXPECT_FALSE(d.uniformScale(0.25));
  d.shearYZ = -0.25;
  EXPECT_TRUE(d.noShear(0.25));
  EXPECT_FALSE(d.noShear(0.125));
  d.rotateX = -0.5;
  EXPECT_TRUE(d.noRotation(0.5));
  EXPECT_FALSE(d.noRotation(0.25));
  // A matrix without perspective has 0 here too, not the 1 of a homogeneous coordinate.
  d.perspectiveW = 0.5;
  EXPECT_TRUE(d.noPerspective(0.5));
  EXPECT_FALSE(d.noPerspective(0.25));
}

// The angles are printed in degrees with the sign opposite to matrixRotate's, so -90 about z reads
// as 90. The text ends in a space. A matrix that cannot be decomposed prints zeros, its scale
// included.
TEST(MatrixTest, PovrayText) {
  // With no turn about y its angle is asin(-0), which the stream writes as -0.
  EXPECT_EQ(povray(matrixScale(Vector(1, 2, 3)) * matrixRotate(VectorZ, -90) *
                   matrixTranslate(Vector(4, 5, 6))),
            "scale < 1,2,3 > rotate < 0,-0,90 > translate < 4,5,6 > ");
  EXPECT_EQ(povray(matrixRotate(VectorX, 30) * matrixTranslate(Vector(0.5, 0, -1))),
            "scale < 1,1,1 > rotate < -30,-0,0 > translate < 0.5,0,-1 > ");
  EXPECT_EQ(povray(matrixScale(0.0)), "scale < 0,0,0 > rotate < 0,0,0 > translate < 0,0,0 > ");
}

}  // namespace
