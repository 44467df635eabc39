// Axis-aligned bounding box that may be empty.
#include "toolkit/math/BoundingBox.h"

// Tracks the extent of points and other boxes; while defined is false the corners are ignored, and
// the first point or box added replaces them.
void BoundingBox::reset() {
  defined = false;
  min = VectorZero;
  max = VectorZero;
}

void BoundingBox::clear() {
  defined = false;
}

void BoundingBox::add(const std::vector<Vector>& points) {
  if (points.empty()) return;
  if (!defined) {
    min = points.front();
    max = points.front();
    defined = true;
  }
  for (const Vector& p : points) {
    min.vmin(p);
    max.vmax(p);
  }
}

void BoundingBox::merge(const BoundingBox& other) {
  if (!other.defined) return;
  if (!defined) {
    *this = other;
    return;
  }
  min.vmin(other.min);
  max.vmax(other.max);
}

bool BoundingBox::intersects(const BoundingBox& other) const {
  if (!defined || !other.defined) return false;
  // One separated axis is enough to fail; x ranges [0, 1] and [1, 2] pass because they share 1.
  return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y &&
         max.y >= other.min.y && min.z <= other.max.z && max.z >= other.min.z;
}
