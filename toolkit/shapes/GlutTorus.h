// Torus around the z axis, centred on the origin, drawn with GLUT's torus.
#ifndef TARNEL_TOOLKIT_SHAPES_GLUTTORUS_H
#define TARNEL_TOOLKIT_SHAPES_GLUTTORUS_H

#include "toolkit/shapes/VekDisplayList.h"
#include "toolkit/shapes/VekShape.h"

// A tube of radius innerRadius whose middle runs on the circle of radius
// outerRadius in the xy-plane.
class GlutTorus : public VekShape {
 public:
  GlutTorus(bool solid, double innerRadius, double outerRadius, int sides, int rings);

  void draw() override;
  // The transformed corners of the box from (-e, -e, -innerRadius) to
  // (e, e, innerRadius), e = outerRadius + innerRadius. The renderers' overlap
  // tests need it: without bounds a torus would overlap nothing.
  void boundingBox(BoundingBox& box) const override;

  double innerRadius() const { return innerRadius_; }
  void setInnerRadius(double innerRadius) { innerRadius_ = innerRadius; }
  double outerRadius() const { return outerRadius_; }
  void setOuterRadius(double outerRadius) { outerRadius_ = outerRadius; }
  int sides() const { return sides_; }
  void setSides(int sides) { sides_ = sides; }
  int rings() const { return rings_; }
  void setRings(int rings) { rings_ = rings; }

 private:
  double innerRadius_;
  double outerRadius_;
  int sides_;
  int rings_;
  // The tessellation, compiled once for the parameters above.
  VekPreparedGeometry geometry_;
};

#endif
