// Base class of everything the toolkit draws: placement, colour, flags and shape operations.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKSHAPE_H
#define TARNEL_TOOLKIT_SHAPES_VEKSHAPE_H

#include <iosfwd>
#include <string>
#include <vector>

#include "toolkit/color/VekColor.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"

class VekFields;

// A drawable object placed by its transformation in its parent's coordinates.
// Shapes are created with new and shared through ReferenceCountPtr<VekShape>;
// they are never copied.
class VekShape {
 public:
  explicit VekShape(bool solid);
  virtual ~VekShape();
  VekShape(const VekShape&) = delete;
  VekShape& operator=(const VekShape&) = delete;

  // The virtual operations, in the order every shape family keeps.
  virtual void draw() = 0;
  // Volume of the solid; 0 when the shape does not know it.
  virtual double volume() const;
  // Whether the point, in the parent's coordinates, lies strictly inside; false
  // when the shape cannot tell.
  virtual bool inside(const Vector& point) const;
  // Sets box to the axis-aligned bounds in the parent's coordinates; leaves it not
  // defined when the shape has no bounds.
  virtual void boundingBox(BoundingBox& box) const;
  // Whether the bounding boxes of the two shapes overlap (touching counts); false
  // when either box is not defined.
  virtual bool intersects(const VekShape& other) const;
  // One line for people; the name unless the shape says more.
  virtual std::string description() const;
  // A new field group named after the shape, bound to its members: "visible",
  // "solid", "name", "color" and "transformation". The shape must outlive it.
  virtual ReferenceCountPtr<VekFields> settings();
  // Writes the shape as a POV-Ray object; false when it has none to write.
  virtual bool povray(std::ostream& out) const;
  // Drops expired parts; containers descend into their entries.
  virtual void purge();

  // Issues the colour to GL unless ignoreColor is set.
  void applyColor() const;
  // Replaces every point by its image under the transformation.
  void transformPoints(std::vector<Vector>& points) const;

  const Matrix& transformation() const { return transformation_; }
  void setTransformation(const Matrix& transformation) { transformation_ = transformation; }
  const VekColor& color() const { return color_; }
  void setColor(const VekColor& color) { color_ = color; }
  bool solid() const { return solid_; }
  void setSolid(bool solid) { solid_ = solid; }
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  const std::string& name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  unsigned int convexity() const { return convexity_; }
  void setConvexity(unsigned int convexity) { convexity_ = convexity; }
  bool ignoreColor() const { return ignoreColor_; }
  void setIgnoreColor(bool ignoreColor) { ignoreColor_ = ignoreColor; }
  bool keepPolygonMode() const { return keepPolygonMode_; }
  void setKeepPolygonMode(bool keepPolygonMode) { keepPolygonMode_ = keepPolygonMode; }
  bool expired() const { return expired_; }
  void setExpired(bool expired) { expired_ = expired; }

 protected:
  // The eight corners of the axis-aligned box from low to high.
  static std::vector<Vector> boxCorners(const Vector& low, const Vector& high);
  // How leaf shapes bound themselves: box becomes the axis-aligned box of the
  // local extreme points after the transformation.
  void boundPoints(std::vector<Vector> points, BoundingBox& box) const;
  // Ends a POV-Ray object: the colour's pigment line (no alpha), the
  // transformation line and the closing brace, each ending its line.
  void povrayClose(std::ostream& out) const;

  // Bound by reference in the settings groups of this class and its subclasses.
  Matrix transformation_;
  VekColor color_;
  bool solid_;
  // Containers, histograms and the sky sphere honour it; leaf shapes draw anyway.
  bool visible_ = true;
  std::string name_;
  // How many depth layers one pass over the shape may produce at a pixel (1 for convex
  // solids); renderers that peel layers take this many per shape.
  unsigned int convexity_ = 1;
  bool ignoreColor_ = false;
  // A mesh with this set draws in the caller's polygon mode.
  bool keepPolygonMode_ = false;
  // The enclosing container drops the shape at its next purge.
  bool expired_ = false;
};

#endif
