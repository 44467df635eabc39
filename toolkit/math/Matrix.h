// 4x4 double-precision transformation matrix in OpenGL's column-major storage order.
#ifndef TARNEL_TOOLKIT_MATH_MATRIX_H
#define TARNEL_TOOLKIT_MATH_MATRIX_H

#include <GL/gl.h>

#include <iosfwd>

#include "toolkit/math/Vector.h"

// A matrix split into simple transformations, read as the row-vector product
// scale * shear * rotate-x * rotate-y * rotate-z * translate. Rotations are in radians.
struct MatrixDecomposition {
  double scaleX = 0.0;
  double scaleY = 0.0;
  double scaleZ = 0.0;
  double shearXY = 0.0;
  double shearXZ = 0.0;
  double shearYZ = 0.0;
  double rotateX = 0.0;
  double rotateY = 0.0;
  double rotateZ = 0.0;
  double translateX = 0.0;
  double translateY = 0.0;
  double translateZ = 0.0;
  double perspectiveX = 0.0;
  double perspectiveY = 0.0;
  double perspectiveZ = 0.0;
  double perspectiveW = 0.0;

  // Each test allows a difference of up to tolerance.
  bool uniformScale(double tolerance) const;
  bool noRotation(double tolerance) const;
  bool noShear(double tolerance) const;
  bool noPerspective(double tolerance) const;
};

// Element (row r, column c) is stored at index 4c + r: indices 12, 13, 14 hold the translation.
// The product a * b applies a first, then b.
class Matrix {
 public:
  constexpr Matrix() = default;
  // Reads GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX from the current context.
  explicit Matrix(GLenum which);

  // Elements by storage index 0 to 15.
  double& operator[](int i);
  double operator[](int i) const;
  const double* data() const { return m_; }

  void identity();
  // Bit-for-bit comparison with the identity.
  bool isIdentity() const;

  // Replaces this matrix by this * b: this one applies first, then b.
  Matrix& operator*=(const Matrix& b);

  void glMultMatrix() const;
  void glLoadMatrix() const;

  // A singular matrix (determinant exactly 0) inverts to the identity.
  Matrix inverse() const;
  double determinant() const;
  // A matrix with element 15 equal to 0 or a singular upper part gives all zeros.
  MatrixDecomposition decompose() const;

  // Writes "scale < ... > rotate < ... > translate < ... > " from the decomposition, rotations
  // in degrees; shear and perspective are dropped. The caller ends the line.
  void povray(std::ostream& os) const;

 private:
  double m_[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
};

inline constexpr Matrix MatrixIdentity{};

// matrixRotate takes degrees; the decomposition and the path code work in radians.
inline constexpr double degreesPerRadian = 57.29577951308232;

// Bit-for-bit comparison of all sixteen elements.
bool operator==(const Matrix& a, const Matrix& b);
bool operator!=(const Matrix& a, const Matrix& b);

// The transformation that applies a first, then b (the column-vector product b * a).
Matrix operator*(const Matrix& a, const Matrix& b);
// Transforms the point v as (v, 1) and divides by the resulting w.
Vector operator*(const Matrix& m, const Vector& v);

Matrix matrixScale(double s);
Matrix matrixScale(const Vector& v);
Matrix matrixTranslate(const Vector& v);
// Turns points by minus the angle (degrees) about the axis, the transpose of what glRotated
// builds; models and the examiner's mouse rotation rely on this sense. A zero axis gives the
// identity.
Matrix matrixRotate(const Vector& axis, double degrees);
// The three vectors become columns 0, 1 and 2, the images of the three axes.
Matrix matrixOrient(const Vector& x, const Vector& y, const Vector& z);

#endif
