// Cone standing on the xy-plane with its apex on the z axis, drawn with GLU and GLUT.
#ifndef TARNEL_TOOLKIT_SHAPES_GLUTCONE_H
#define TARNEL_TOOLKIT_SHAPES_GLUTCONE_H

#include "toolkit/shapes/VekDisplayList.h"
#include "toolkit/shapes/VekShape.h"

// The base disk of radius base lies at z = 0, the apex at z = height. Solid, the
// cone is open at the base unless closed adds the base disk; the wireframe is
// GLUT's wire cone.
class GlutCone : public VekShape {
 public:
  GlutCone(bool solid, double base, double height, int slices, int stacks, bool closed);

  void draw() override;
  double volume() const override;
  void boundingBox(BoundingBox& box) const override;

  double base() const { return base_; }
  void setBase(double base) { base_ = base; }
  double height() const { return height_; }
  void setHeight(double height) { height_ = height; }
  int slices() const { return slices_; }
  void setSlices(int slices) { slices_ = slices; }
  int stacks() const { return stacks_; }
  void setStacks(int stacks) { stacks_ = stacks; }
  bool closed() const { return closed_; }
  void setClosed(bool closed) { closed_ = closed; }

 private:
  // The mantle, and the base disk when solid and closed, or the wire cone.
  void issueGeometry() const;

  double base_;
  double height_;
  int slices_;
  int stacks_;
  bool closed_;
  // The tessellation, compiled once for the parameters above.
  VekPreparedGeometry geometry_;
};

#endif
