// Cube centred on the origin, drawn with GLUT's cube.
#ifndef TARNEL_TOOLKIT_SHAPES_GLUTCUBE_H
#define TARNEL_TOOLKIT_SHAPES_GLUTCUBE_H

#include "toolkit/shapes/VekDisplayList.h"
#include "toolkit/shapes/VekShape.h"

class GlutCube : public VekShape {
 public:
  // A cube of the given edge length from -size/2 to size/2 on every axis.
  GlutCube(bool solid, double size);
  // The axis-aligned box with opposite corners a and b: a unit cube scaled to the
  // box's extent, then moved to its centre.
  GlutCube(bool solid, const Vector& a, const Vector& b);

  void draw() override;
  double volume() const override;
  void boundingBox(BoundingBox& box) const override;
  bool povray(std::ostream& out) const override;

  double size() const { return size_; }
  void setSize(double size) { size_ = size; }

 private:
  double size_;
  // The tessellation, compiled once for the parameters above.
  VekPreparedGeometry geometry_;
};

#endif
