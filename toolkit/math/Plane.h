// Plane through a point with a normal, giving signed distances of points.
#ifndef TARNEL_TOOLKIT_MATH_PLANE_H
#define TARNEL_TOOLKIT_MATH_PLANE_H

#include "toolkit/math/Vector.h"

struct Plane {
  Vector point;
  // Not normalised: distances are in units of its length.
  Vector normal{0.0, 0.0, 1.0};
  // -(point . normal)
  double d = 0.0;

  Plane() = default;
  Plane(const Vector& p, const Vector& n);

  // Signed distance: positive on the side the normal points to.
  double distance(const Vector& v) const;
  // True for points in front of the plane or on it.
  bool inFront(const Vector& v) const;
};

#endif
