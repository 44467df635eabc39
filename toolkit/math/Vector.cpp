// Three-component double-precision vector with the arithmetic the toolkit's geometry needs.
#include "toolkit/math/Vector.h"

#include <GL/gl.h>

#include <cassert>
#include <cmath>
#include <ostream>

// Implements Vector's component access, in-place changes, OpenGL calls and free operators. Lengths
// and distances go through norm, which is the dot product of a vector with itself, so a square
// root is taken only in length and in normalize, which calls it.
double& Vector::operator[](int i) {
  assert(i >= 0 && i < 3 && "Vector::operator[]: index out of range");
  // With NDEBUG defined the assert is gone, and an index other than 0 or 1 then reaches z.
  return i == 0 ? x : i == 1 ? y : z;
}

double Vector::operator[](int i) const {
  assert(i >= 0 && i < 3 && "Vector::operator[]: index out of range");
  return i == 0 ? x : i == 1 ? y : z;
}

double Vector::norm() const {
  return dot(*this, *this);
}

double Vector::length() const {
  return std::sqrt(norm());
}

void Vector::normalize() {
  const double l = length();
  // Without this return the reciprocal would be infinite and 0 times infinity would turn the
  // components into NaN.
  if (l == 0.0) return;
  const double inverse = 1.0 / l;
  x *= inverse;
  y *= inverse;
  z *= inverse;
}

void Vector::abs() {
  x = std::fabs(x);
  y = std::fabs(y);
  z = std::fabs(z);
}

int Vector::dominant() const {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double az = std::fabs(z);
  // Both comparisons are strict, so (2,2,1) fails here and yields 1 below, while (1,1,1) yields 2.
  if (ax > ay && ax > az) return 0;
  return ay > az ? 1 : 2;
}

void Vector::vmin(const Vector& v) {
  if (v.x < x) x = v.x;
  if (v.y < y) y = v.y;
  if (v.z < z) z = v.z;
}

void Vector::vmax(const Vector& v) {
  if (v.x > x) x = v.x;
  if (v.y > y) y = v.y;
  if (v.z > z) z = v.z;
}

void Vector::glVertex() const {
  // glVertex3dv reads three consecutive doubles, which the local array guarantees; GL has taken
  // the values by the time the call returns.
  const GLdouble v[3] = {x, y, z};
  glVertex3dv(v);
}

void Vector::glNormal() const {
  const GLdouble v[3] = {x, y, z};
  glNormal3dv(v);
}

void Vector::glTexCoord() const {
  const GLdouble v[3] = {x, y, z};
  glTexCoord3dv(v);
}

bool operator==(const Vector& a, const Vector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool operator!=(const Vector& a, const Vector& b) {
  return !(a == b);
}

Vector operator-(const Vector& v) {
  return Vector(-v.x, -v.y, -v.z);
}

Vector operator+(const Vector& a, const Vector& b) {
  return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}

Vector operator-(const Vector& a, const Vector& b) {
  return Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vector operator*(const Vector& v, double s) {
  return Vector(v.x * s, v.y * s, v.z * s);
}

Vector operator*(double s, const Vector& v) {
  return v * s;
}

Vector operator/(const Vector& v, double s) {
  // A zero s is not caught: components become infinite or NaN.
  return v * (1.0 / s);
}

double dot(const Vector& a, const Vector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector cross(const Vector& a, const Vector& b) {
  return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dist2(const Vector& a, const Vector& b) {
  return (a - b).norm();
}

Vector planeNormal(const Vector& a, const Vector& b, const Vector& c) {
  // Counterclockwise corners give a normal towards the viewer: (0,0,0), (1,0,0), (0,1,0) yields
  // (0,0,1). Collinear corners give the zero vector.
  return cross(b - a, c - a);
}

std::ostream& operator<<(std::ostream& os, const Vector& v) {
  return os << "< " << v.x << "," << v.y << "," << v.z << " >";
}
