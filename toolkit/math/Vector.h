// Three-component double-precision vector with the arithmetic the toolkit's geometry needs.
#ifndef TARNEL_TOOLKIT_MATH_VECTOR_H
#define TARNEL_TOOLKIT_MATH_VECTOR_H

#include <iosfwd>

struct Vector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vector() = default;
  constexpr Vector(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

  // Components by index: 0 is x, 1 is y, 2 is z.
  double& operator[](int i);
  double operator[](int i) const;

  // Squared length.
  double norm() const;
  double length() const;

  // Scales to unit length in place; a vector of length exactly 0 is left unchanged.
  void normalize();
  // Replaces each component by its absolute value.
  void abs();
  // Index of the component of largest magnitude; ties go to the later axis.
  int dominant() const;
  // Component-wise minimum or maximum with another vector, in place.
  void vmin(const Vector& v);
  void vmax(const Vector& v);

  // Pass the components to glVertex3dv, glNormal3dv and glTexCoord3dv.
  void glVertex() const;
  void glNormal() const;
  void glTexCoord() const;
};

inline constexpr Vector VectorZero{0.0, 0.0, 0.0};
inline constexpr Vector VectorX{1.0, 0.0, 0.0};
inline constexpr Vector VectorY{0.0, 1.0, 0.0};
inline constexpr Vector VectorZ{0.0, 0.0, 1.0};
inline constexpr Vector VectorOne{1.0, 1.0, 1.0};

// Exact comparison of the three components.
bool operator==(const Vector& a, const Vector& b);
bool operator!=(const Vector& a, const Vector& b);

Vector operator-(const Vector& v);
Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(const Vector& v, double s);
Vector operator*(double s, const Vector& v);
// Multiplies by the reciprocal of s.
Vector operator/(const Vector& v, double s);

double dot(const Vector& a, const Vector& b);
Vector cross(const Vector& a, const Vector& b);
// Squared distance of a and b.
double dist2(const Vector& a, const Vector& b);
// Normal of the triangle a, b, c: (b - a) x (c - a), not normalised.
Vector planeNormal(const Vector& a, const Vector& b, const Vector& c);

// Writes "< x,y,z >", the numbers in the stream's current format; POV-Ray reads this form.
std::ostream& operator<<(std::ostream& os, const Vector& v);

#endif
