// Axis-aligned bounding box that may be empty.
#ifndef TARNEL_TOOLKIT_MATH_BOUNDINGBOX_H
#define TARNEL_TOOLKIT_MATH_BOUNDINGBOX_H

#include <vector>

#include "toolkit/math/Vector.h"

struct BoundingBox {
  // False means the box is empty and min and max carry no meaning.
  bool defined = false;
  Vector min;
  Vector max;

  // Empty, with min and max at the origin.
  void reset();
  // Empty, keeping min and max.
  void clear();
  // Grows the box to hold every point; an empty box starts at the first one.
  void add(const std::vector<Vector>& points);
  // Grows the box to hold another box; an empty other box changes nothing.
  void merge(const BoundingBox& other);
  // True when both boxes are defined and overlap on every axis; touching boxes intersect.
  bool intersects(const BoundingBox& other) const;
};

#endif
