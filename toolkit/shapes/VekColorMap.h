// Colours at keys on a line, blended linearly between neighbouring keys.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKCOLORMAP_H
#define TARNEL_TOOLKIT_SHAPES_VEKCOLORMAP_H

#include <utility>
#include <vector>

#include "toolkit/color/VekColor.h"

class VekColorMap {
 public:
  void clear() { entries_.clear(); }
  // Keeps the entries in ascending key order; an equal key goes after the ones
  // already there.
  void insert(double key, const VekColor& color);
  int size() const { return static_cast<int>(entries_.size()); }
  // The key of entry index, 0 being the smallest; the index must be below size().
  double key(int index) const;
  // Opaque black for an empty map; the first colour at or below the first key, the
  // last at or above the last; in between, all four components blended linearly
  // between the neighbouring entries around the key.
  VekColor lookup(double key) const;

 private:
  std::vector<std::pair<double, VekColor>> entries_;
};

#endif
