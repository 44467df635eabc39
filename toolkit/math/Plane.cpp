// Plane through a point with a normal, giving signed distances of points.
#include "toolkit/math/Plane.h"

Plane::Plane(const Vector& p, const Vector& n) : point(p), normal(n), d(-dot(p, n)) {}

double Plane::distance(const Vector& v) const {
  return dot(v, normal) + d;
}

bool Plane::inFront(const Vector& v) const {
  return distance(v) >= 0.0;
}
