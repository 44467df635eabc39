// Cylinder standing on the xy-plane along z, drawn with GLU quadrics.
#ifndef TARNEL_TOOLKIT_SHAPES_GLUTCYLINDER_H
#define TARNEL_TOOLKIT_SHAPES_GLUTCYLINDER_H

#include "toolkit/shapes/VekDisplayList.h"
#include "toolkit/shapes/VekShape.h"

// Runs from z = 0 to z = height around the z axis. Solid, it is closed by two
// outward-facing caps; as a wireframe it shows only the silhouette, without caps.
class GlutCylinder : public VekShape {
 public:
  GlutCylinder(bool solid, double radius, double height, int slices, int stacks, int loops);

  void draw() override;
  double volume() const override;
  void boundingBox(BoundingBox& box) const override;
  bool povray(std::ostream& out) const override;

  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  double height() const { return height_; }
  void setHeight(double height) { height_ = height; }
  int slices() const { return slices_; }
  void setSlices(int slices) { slices_ = slices; }
  int stacks() const { return stacks_; }
  void setStacks(int stacks) { stacks_ = stacks; }
  // Rings of each cap disk.
  int loops() const { return loops_; }
  void setLoops(int loops) { loops_ = loops; }

 private:
  // The walls, and the caps when solid, in local coordinates.
  void issueGeometry() const;

  double radius_;
  double height_;
  int slices_;
  int stacks_;
  int loops_;
  // The tessellation, compiled once for the parameters above.
  VekPreparedGeometry geometry_;
};

#endif
