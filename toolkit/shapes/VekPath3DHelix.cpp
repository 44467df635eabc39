// Helix path: a coil of given radius and number of turns wound round a straight axis.
#include "toolkit/shapes/VekPath3DHelix.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Axes closer to +z than this (radians) keep the identity orientation.
constexpr double kAlignedAngle = 0.01;

}  // namespace

VekPath3DHelix::VekPath3DHelix(const Vector& center, const Vector& axis, double radius,
                               double period, double phase)
    : center_(center), axis_(axis), radius_(radius), period_(period), phase_(phase) {
  Vector direction = axis;
  if (direction.length() == 0.0) {
    return;
  }
  direction.normalize();
  // Rounding can push the dot product of unit vectors just past 1, where acos fails.
  const double angle = std::acos(std::clamp(dot(direction, VectorZ), -1.0, 1.0));
  if (angle > kAlignedAngle) {
    // An axis along -z is parallel to z, so the cross product gives no turning axis;
    // any axis perpendicular to z turns +z onto -z by half a turn.
    Vector turn = cross(axis, VectorZ);
    if (turn.length() == 0.0) {
      turn = VectorX;
    }
    orientation_ = matrixRotate(turn, angle * degreesPerRadian);
  }
}

double VekPath3DHelix::theta(double t) const {
  return kTwoPi * period_ * t + phase_;
}

Vector VekPath3DHelix::point(double t) const {
  const double a = theta(t);
  return center_ + t * axis_ + orientation_ * (radius_ * Vector(std::sin(a), std::cos(a), 0.0));
}

Vector VekPath3DHelix::tangent(double t) const {
  const double a = theta(t);
  const double speed = radius_ * kTwoPi * period_;
  return axis_ + orientation_ * (speed * Vector(std::cos(a), -std::sin(a), 0.0));
}

Vector VekPath3DHelix::secondDerivative(double t) const {
  const double a = theta(t);
  const double turn = kTwoPi * period_;
  return orientation_ * (radius_ * turn * turn * Vector(-std::sin(a), -std::cos(a), 0.0));
}
