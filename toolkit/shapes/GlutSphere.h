// Sphere centred on the origin, drawn with GLUT's sphere.
#ifndef TARNEL_TOOLKIT_SHAPES_GLUTSPHERE_H
#define TARNEL_TOOLKIT_SHAPES_GLUTSPHERE_H

#include "toolkit/shapes/VekDisplayList.h"
#include "toolkit/shapes/VekShape.h"

class GlutSphere : public VekShape {
 public:
  GlutSphere(bool solid, double radius, int slices, int stacks);

  void draw() override;
  double volume() const override;
  // Strictly inside: a point on the surface is not.
  bool inside(const Vector& point) const override;
  // The transformed corners of the cube around the sphere, so a rotation other
  // than by quarter turns makes the box larger than the sphere's extent.
  void boundingBox(BoundingBox& box) const override;
  bool povray(std::ostream& out) const override;

  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  int slices() const { return slices_; }
  void setSlices(int slices) { slices_ = slices; }
  int stacks() const { return stacks_; }
  void setStacks(int stacks) { stacks_ = stacks; }

 private:
  double radius_;
  int slices_;
  int stacks_;
  // The tessellation, compiled once for the parameters above.
  VekPreparedGeometry geometry_;
};

#endif
