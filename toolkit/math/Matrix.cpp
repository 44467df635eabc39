// 4x4 double-precision transformation matrix in OpenGL's column-major storage order.
#include "toolkit/math/Matrix.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <ostream>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
// The square root of the double epsilon; see decompose.
constexpr double kGimbalCosine = 1.4901161193847656e-08;

// Element (row r, column c) of column-major storage.
double at(const double* m, int r, int c) {
  return m[4 * c + r];
}

double det2(double a, double b, double c, double d) {
  return a * d - b * c;
}

// Determinant of the 3x3 block of rows r0 < r1 < r2 and columns c0 < c1 < c2, expanded along
// its first column.
double det3(const double* m, const int r[3], const int c[3]) {
  return at(m, r[0], c[0]) *
             det2(at(m, r[1], c[1]), at(m, r[1], c[2]), at(m, r[2], c[1]), at(m, r[2], c[2])) -
         at(m, r[1], c[0]) *
             det2(at(m, r[0], c[1]), at(m, r[0], c[2]), at(m, r[2], c[1]), at(m, r[2], c[2])) +
         at(m, r[2], c[0]) *
             det2(at(m, r[0], c[1]), at(m, r[0], c[2]), at(m, r[1], c[1]), at(m, r[1], c[2]));
}

// Signed 3x3 minor of the 4x4 matrix without row r and column c.
double cofactor4(const double* m, int r, int c) {
  int rows[3];
  int cols[3];
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != r) rows[k++] = i;
  }
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != c) cols[k++] = i;
  }
  const double minor = det3(m, rows, cols);
  return (r + c) % 2 == 0 ? minor : -minor;
}

Matrix affineInverse(const double* m) {
  const double d = m[0] * (m[5] * m[10] - m[9] * m[6]) + m[4] * (m[9] * m[2] - m[1] * m[10]) +
                   m[8] * (m[1] * m[6] - m[2] * m[5]);
  Matrix result;
  if (d == 0.0) return result;
  const double s = 1.0 / d;
  // Adjugate of the upper-left block: result(r, c) is the cofactor of the input's (c, r).
  result[0] = (m[5] * m[10] - m[6] * m[9]) * s;
  result[1] = (m[2] * m[9] - m[1] * m[10]) * s;
  result[2] = (m[1] * m[6] - m[2] * m[5]) * s;
  result[4] = (m[6] * m[8] - m[4] * m[10]) * s;
  result[5] = (m[0] * m[10] - m[2] * m[8]) * s;
  result[6] = (m[2] * m[4] - m[0] * m[6]) * s;
  result[8] = (m[4] * m[9] - m[5] * m[8]) * s;
  result[9] = (m[1] * m[8] - m[0] * m[9]) * s;
  result[10] = (m[0] * m[5] - m[1] * m[4]) * s;
  // Subtracting from 0 rather than negating keeps a zero translation +0, so that the identity
  // inverts to a matrix that compares equal to it bit for bit.
  for (int r = 0; r < 3; ++r) {
    result[12 + r] = 0.0 - (result[r] * m[12] + result[4 + r] * m[13] + result[8 + r] * m[14]);
  }
  return result;
}

Matrix generalInverse(const double* m) {
  double cofactors[16];
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) cofactors[4 * c + r] = cofactor4(m, r, c);
  }
  double d = 0.0;
  for (int r = 0; r < 4; ++r) d += m[r] * cofactors[r];
  Matrix result;
  if (d == 0.0) return result;
  const double s = 1.0 / d;
  // The adjugate is the transposed cofactor matrix.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) result[4 * c + r] = cofactors[4 * r + c] * s;
  }
  return result;
}

}  // namespace

bool MatrixDecomposition::uniformScale(double tolerance) const {
  return std::fabs(scaleX - scaleY) <= tolerance && std::fabs(scaleX - scaleZ) <= tolerance &&
         std::fabs(scaleY - scaleZ) <= tolerance;
}

bool MatrixDecomposition::noRotation(double tolerance) const {
  return std::fabs(rotateX) <= tolerance && std::fabs(rotateY) <= tolerance &&
         std::fabs(rotateZ) <= tolerance;
}

bool MatrixDecomposition::noShear(double tolerance) const {
  return std::fabs(shearXY) <= tolerance && std::fabs(shearXZ) <= tolerance &&
         std::fabs(shearYZ) <= tolerance;
}

bool MatrixDecomposition::noPerspective(double tolerance) const {
  return std::fabs(perspectiveX) <= tolerance && std::fabs(perspectiveY) <= tolerance &&
         std::fabs(perspectiveZ) <= tolerance && std::fabs(perspectiveW) <= tolerance;
}

Matrix::Matrix(GLenum which) {
  assert((which == GL_MODELVIEW_MATRIX || which == GL_PROJECTION_MATRIX) &&
         "Matrix::Matrix: expects GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX");
  glGetDoublev(which, m_);
}

double& Matrix::operator[](int i) {
  assert(i >= 0 && i < 16 && "Matrix::operator[]: index out of range");
  return m_[i];
}

double Matrix::operator[](int i) const {
  assert(i >= 0 && i < 16 && "Matrix::operator[]: index out of range");
  return m_[i];
}

void Matrix::identity() {
  *this = MatrixIdentity;
}

bool Matrix::isIdentity() const {
  return *this == MatrixIdentity;
}

Matrix& Matrix::operator*=(const Matrix& b) {
  return *this = *this * b;
}

void Matrix::glMultMatrix() const {
  glMultMatrixd(m_);
}

void Matrix::glLoadMatrix() const {
  glLoadMatrixd(m_);
}

Matrix Matrix::inverse() const {
  if (m_[3] == 0.0 && m_[7] == 0.0 && m_[11] == 0.0 && m_[15] == 1.0) return affineInverse(m_);
  return generalInverse(m_);
}

double Matrix::determinant() const {
  double d = 0.0;
  for (int r = 0; r < 4; ++r) d += m_[r] * cofactor4(m_, r, 0);
  return d;
}

MatrixDecomposition Matrix::decompose() const {
  MatrixDecomposition result;
  Matrix l = *this;
  if (l[15] == 0.0) return result;
  const double w = l[15];
  for (double& e : l.m_) e /= w;

  Matrix p = l;
  p[3] = p[7] = p[11] = 0.0;
  p[15] = 1.0;
  if (p.determinant() == 0.0) return result;

  // Perspective is dropped: the outputs stay 0 whatever the bottom row held.
  l[3] = l[7] = l[11] = 0.0;
  l[15] = 1.0;

  result.translateX = l[12];
  result.translateY = l[13];
  result.translateZ = l[14];

  // The images of the three axes, reduced to an orthonormal frame by Gram-Schmidt.
  Vector row[3];
  for (int i = 0; i < 3; ++i) row[i] = Vector(l[4 * i], l[4 * i + 1], l[4 * i + 2]);

  result.scaleX = row[0].length();
  row[0].normalize();
  result.shearXY = dot(row[0], row[1]);
  row[1] = row[1] - result.shearXY * row[0];
  result.scaleY = row[1].length();
  row[1].normalize();
  result.shearXY /= result.scaleY;

  result.shearXZ = dot(row[0], row[2]);
  row[2] = row[2] - result.shearXZ * row[0];
  result.shearYZ = dot(row[1], row[2]);
  row[2] = row[2] - result.shearYZ * row[1];
  result.scaleZ = row[2].length();
  row[2].normalize();
  result.shearXZ /= result.scaleZ;
  result.shearYZ /= result.scaleZ;

  // A left-handed frame is a mirror: it goes into the scales, leaving a proper rotation.
  if (dot(row[0], cross(row[1], row[2])) < 0.0) {
    result.scaleX = -result.scaleX;
    result.scaleY = -result.scaleY;
    result.scaleZ = -result.scaleZ;
    for (Vector& r : row) r = -r;
  }

  const double sinY = -row[0].z;
  result.rotateY = std::asin(sinY);
  // cos(rotateY) is the length of row0's xy part. When it vanishes (rotateY = +-90 degrees)
  // only a combination of the x and z turns is defined: x takes all of it and z stays 0.
  // cos(asin(+-1)) is not exactly 0 in doubles, so the test needs a margin: below the square
  // root of the epsilon, atan2 of the rounding noise in row1.z and row2.z is less accurate
  // than reading the x turn from row1 alone.
  const double cosY = std::hypot(row[0].x, row[0].y);
  if (cosY > kGimbalCosine) {
    result.rotateX = std::atan2(row[1].z, row[2].z);
    result.rotateZ = std::atan2(row[0].y, row[0].x);
  } else {
    // Here row1 = (sin x * sin y, cos x, 0).
    result.rotateX = std::atan2(row[1].x * sinY, row[1].y);
    result.rotateZ = 0.0;
  }
  return result;
}

void Matrix::povray(std::ostream& os) const {
  const MatrixDecomposition d = decompose();
  os << "scale < " << d.scaleX << "," << d.scaleY << "," << d.scaleZ << " > ";
  os << "rotate < " << d.rotateX * degreesPerRadian << "," << d.rotateY * degreesPerRadian << ","
     << d.rotateZ * degreesPerRadian << " > ";
  os << "translate < " << d.translateX << "," << d.translateY << "," << d.translateZ << " > ";
}

bool operator==(const Matrix& a, const Matrix& b) {
  return std::memcmp(a.data(), b.data(), 16 * sizeof(double)) == 0;
}

bool operator!=(const Matrix& a, const Matrix& b) {
  return !(a == b);
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix result;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0.0;
      for (int j = 0; j < 4; ++j) sum += b[4 * j + r] * a[4 * c + j];
      result[4 * c + r] = sum;
    }
  }
  return result;
}

Vector operator*(const Matrix& m, const Vector& v) {
  double r[4];
  for (int k = 0; k < 4; ++k) r[k] = m[k] * v.x + m[4 + k] * v.y + m[8 + k] * v.z + m[12 + k];
  return Vector(r[0], r[1], r[2]) * (1.0 / r[3]);
}

Matrix matrixScale(double s) {
  return matrixScale(Vector(s, s, s));
}

Matrix matrixScale(const Vector& v) {
  Matrix m;
  m[0] = v.x;
  m[5] = v.y;
  m[10] = v.z;
  return m;
}

Matrix matrixTranslate(const Vector& v) {
  Matrix m;
  m[12] = v.x;
  m[13] = v.y;
  m[14] = v.z;
  return m;
}

Matrix matrixRotate(const Vector& axis, double degrees) {
  Matrix m;
  const double l = axis.length();
  // A zero axis (a model may write "rotate 0 0 0 45") names no rotation.
  if (l == 0.0) return m;
  const double theta = degrees * kDegreesToRadians;
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const double t = 1.0 - c;
  const double x = axis.x / l;
  const double y = axis.y / l;
  const double z = axis.z / l;
  m[0] = t * x * x + c;
  m[1] = t * x * y - z * s;
  m[2] = t * x * z + y * s;
  m[4] = t * x * y + z * s;
  m[5] = t * y * y + c;
  m[6] = t * y * z - x * s;
  m[8] = t * x * z - y * s;
  m[9] = t * y * z + x * s;
  m[10] = t * z * z + c;
  return m;
}

Matrix matrixOrient(const Vector& x, const Vector& y, const Vector& z) {
  Matrix m;
  const Vector* columns[3] = {&x, &y, &z};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) m[4 * c + r] = (*columns[c])[r];
  }
  return m;
}
