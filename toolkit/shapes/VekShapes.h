// A shape that is an ordered list of shared shapes, drawn and bounded together.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKSHAPES_H
#define TARNEL_TOOLKIT_SHAPES_VEKSHAPES_H

#include <cstddef>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/shapes/VekShape.h"

// Entries may be empty pointers; every operation skips them. The container's own
// transformation places its entries when drawn, but not in its bounding box.
class VekShapes : public VekShape {
 public:
  using Entry = ReferenceCountPtr<VekShape>;

  VekShapes() : VekShape(true) {}

  // Unless invisible: applies the colour, then the transformation, and draws every
  // entry whatever the entry's own visible flag.
  void draw() override;
  // The merged boxes of the entries, without the container's transformation.
  void boundingBox(BoundingBox& box) const override;
  // "Shape container with N elements."
  std::string description() const override;
  // A POV-Ray union of the entries, placed by the container's transformation.
  bool povray(std::ostream& out) const override;
  // Drops expired entries and purges the others, nested containers included.
  void purge() override;

  std::size_t size() const { return entries_.size(); }
  Entry& operator[](std::size_t i) { return entries_[i]; }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  void push_back(const Entry& shape) { entries_.push_back(shape); }
  // Removes entry i, releasing its share of the shape; i must be below size().
  void erase(std::size_t i);
  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

#endif
