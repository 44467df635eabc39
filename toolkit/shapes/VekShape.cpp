// Base class of everything the toolkit draws: placement, colour, flags and shape operations.
#include "toolkit/shapes/VekShape.h"

#include <GL/gl.h>

#include <ostream>

#include "toolkit/fields/VekFields.h"

VekShape::VekShape(bool solid) : solid_(solid) {}

VekShape::~VekShape() = default;

double VekShape::volume() const {
  return 0.0;
}

bool VekShape::inside(const Vector&) const {
  return false;
}

void VekShape::boundingBox(BoundingBox& box) const {
  box.clear();
}

// Compares boxes only, so it can be true for shapes that do not touch. Each box is in its own
// parent's coordinates, so the answer means something only for shapes placed in the same space.
bool VekShape::intersects(const VekShape& other) const {
  BoundingBox mine;
  BoundingBox theirs;
  boundingBox(mine);
  other.boundingBox(theirs);
  return mine.intersects(theirs);
}

std::string VekShape::description() const {
  return name_;
}

ReferenceCountPtr<VekFields> VekShape::settings() {
  ReferenceCountPtr<VekFields> group(new VekFields(name_));
  group->addBool(visible_, "visible");
  group->addBool(solid_, "solid");
  group->addString(name_, "name");
  group->addColor(color_, "color");
  group->addMatrix(transformation_, "transformation");
  return group;
}

bool VekShape::povray(std::ostream&) const {
  return false;
}

void VekShape::purge() {}

// With ignoreColor_ set, the current GL colour stays, which lets an entry take the colour its
// container applied.
void VekShape::applyColor() const {
  if (!ignoreColor_) {
    color_.glColor();
  }
}

// Works in place, so a second call on the same points transforms them twice.
void VekShape::transformPoints(std::vector<Vector>& points) const {
  for (Vector& point : points) {
    point = transformation_ * point;
  }
}

// x varies fastest, then y, then z: index 5 = 1 + 4 is high x, low y, high z.
std::vector<Vector> VekShape::boxCorners(const Vector& low, const Vector& high) {
  return {{low.x, low.y, low.z},   {high.x, low.y, low.z},  {low.x, high.y, low.z},
          {high.x, high.y, low.z}, {low.x, low.y, high.z},  {high.x, low.y, high.z},
          {low.x, high.y, high.z}, {high.x, high.y, high.z}};
}

// The points are taken by value, so the caller's own stay local. They are transformed before being
// bounded because a turn changes which are extreme: corners at ±1 turned 45 degrees about z reach
// about ±1.414 in x.
void VekShape::boundPoints(std::vector<Vector> points, BoundingBox& box) const {
  transformPoints(points);
  box.clear();
  box.add(points);
}

void VekShape::povrayClose(std::ostream& out) const {
  out << "pigment { color rgb " << static_cast<const Vector&>(color_) << "}" << '\n';
  transformation_.povray(out);
  out << '\n' << "}" << '\n';
}
