// Abstract 3D curve parameterised by t, along which tubes are swept.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKPATH3D_H
#define TARNEL_TOOLKIT_SHAPES_VEKPATH3D_H

#include "toolkit/math/Vector.h"

class VekPath3D {
 public:
  VekPath3D() = default;
  virtual ~VekPath3D() = default;
  VekPath3D(const VekPath3D&) = delete;
  VekPath3D& operator=(const VekPath3D&) = delete;

  // Position at t.
  virtual Vector point(double t) const = 0;
  // First derivative with respect to t.
  virtual Vector tangent(double t) const = 0;
  virtual Vector secondDerivative(double t) const = 0;
};

#endif
