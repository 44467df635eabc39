// Counts of samples in equal-width bins, drawn as a line graph over the whole viewport.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKHISTOGRAM_H
#define TARNEL_TOOLKIT_SHAPES_VEKHISTOGRAM_H

#include <vector>

#include "toolkit/shapes/VekShape.h"

// size() bins split [min, max) evenly. Named "histogram", yellow, at first.
class VekHistogram : public VekShape {
 public:
  VekHistogram();

  // Draws the counts over the whole current viewport: bin i at x = i (line style,
  // through the bin centres) or as a step from i to i + 1 (step style), the
  // largest count at the top, shrunk by 1% towards the lower left. Draws nothing
  // when hidden, without bins, or with min not below max. Lighting and depth test
  // are off while it draws; the GL state it changes comes back as it was.
  void draw() override;
  // The group named after the shape: "display", "line", "color", "min", "max",
  // "size", "cumulative", and "reset", which resets the counts when set.
  ReferenceCountPtr<VekFields> settings() override;

  // Empties size() bins (a size below 1 becomes 0) and zeroes total and outside.
  void reset();
  // Counts one sample in the bin, or in outside when there is no such bin; resets
  // first when size() was changed. When total reaches the largest unsigned value,
  // total and every count are halved, so the counts keep their proportions
  // instead of wrapping.
  void addIndex(int index);
  // Counts x in the bin floor((x - min) / (max - min) * bins); values outside
  // [min, max), and any x when the range is empty, count as outside.
  void addValue(double x);
  // The largest count; 0 without bins.
  unsigned int maxBin() const;

  double min() const { return min_; }
  void setMin(double min) { min_ = min; }
  double max() const { return max_; }
  void setMax(double max) { max_ = max; }
  // The requested number of bins; takes effect at the next reset or sample.
  int size() const { return size_; }
  void setSize(int size) { size_ = size; }
  // Offered as a setting; drawing and counting ignore it.
  bool cumulative() const { return cumulative_; }
  void setCumulative(bool cumulative) { cumulative_ = cumulative; }
  // Line style (true) or step style (false).
  bool line() const { return line_; }
  void setLine(bool line) { line_ = line; }
  // Whether the histogram draws: the shape's visible flag, bound as "display".
  bool& display() { return visible_; }
  unsigned int total() const { return total_; }
  unsigned int outside() const { return outside_; }
  const std::vector<unsigned int>& bins() const { return bins_; }

 protected:
  double min_ = 0.0;
  double max_ = 1.0;
  int size_ = 0;
  bool cumulative_ = true;
  bool line_ = true;
  // Samples since the last reset, and those of them that fell outside the bins.
  unsigned int total_ = 0;
  unsigned int outside_ = 0;
  std::vector<unsigned int> bins_;
};

#endif
