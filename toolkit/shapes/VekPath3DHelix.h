// Helix path: a coil of given radius and number of turns wound round a straight axis.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKPATH3DHELIX_H
#define TARNEL_TOOLKIT_SHAPES_VEKPATH3DHELIX_H

#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/VekPath3D.h"

// With theta = 2 pi period t + phase, the point at t is
// center + t axis + orientation * (radius sin theta, radius cos theta, 0):
// at t = 0 and phase 0 the coil starts at center + (0, radius, 0) for an axis along
// +z and turns from +y towards +x; t = 1 reaches center + axis.
class VekPath3DHelix : public VekPath3D {
 public:
  // orientation turns local +z onto the axis direction. An axis of zero length has
  // no direction and keeps the identity.
  VekPath3DHelix(const Vector& center, const Vector& axis, double radius, double period,
                 double phase);

  Vector point(double t) const override;
  Vector tangent(double t) const override;
  Vector secondDerivative(double t) const override;

  const Matrix& orientation() const { return orientation_; }
  const Vector& center() const { return center_; }
  const Vector& axis() const { return axis_; }
  double radius() const { return radius_; }
  // Turns between t = 0 and t = 1.
  double period() const { return period_; }
  // Angle offset in radians.
  double phase() const { return phase_; }

 private:
  double theta(double t) const;

  Matrix orientation_;
  Vector center_;
  Vector axis_;
  double radius_;
  double period_;
  double phase_;
};

#endif
