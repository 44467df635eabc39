// Per-frame rendering statistics of the CSG renderers, accumulated over frames and reported as
// text.
#ifndef TARNEL_CSG_MODEL_CSGSTATISTICS_H
#define TARNEL_CSG_MODEL_CSGSTATISTICS_H

#include <cstdint>
#include <string>
#include <type_traits>

// One counted quantity: the amount of the frame being drawn (`value`) and what the
// finished frames since the last reset added up to. Sums are kept wider than the
// values so that long benchmarks cannot wrap the mean.
template <typename T>
struct CsgStatistic {
  using Sum = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;

  T value = 0;
  T last = 0;
  T min = 0;
  T max = 0;
  Sum sum = 0;
  int count = 0;
  bool active = false;

  void reset() { *this = CsgStatistic(); }

  void beginFrame() {
    if (active) value = 0;
  }

  void endFrame() {
    if (count == 0) {
      last = min = max = value;
      sum = value;
    } else {
      last = value;
      if (value < min) min = value;
      if (value > max) max = value;
      sum += value;
    }
    ++count;
  }

  double mean() const { return count == 0 ? 0.0 : static_cast<double>(sum) / count; }
};

// The sixteen statistics the renderers count, in report order.
struct CsgStatistics {
  CsgStatistic<int> subtractions;
  CsgStatistic<int> intersections;
  CsgStatistic<int> depthComplexity;
  CsgStatistic<int> frontDepthComplexity;
  CsgStatistic<int> backDepthComplexity;
  CsgStatistic<unsigned int> stencilKBits;
  CsgStatistic<unsigned int> depthBitsStat;
  CsgStatistic<unsigned int> depthClears;
  CsgStatistic<unsigned int> depthReads;
  CsgStatistic<unsigned int> depthWrites;
  CsgStatistic<unsigned int> stencilBits;
  CsgStatistic<unsigned int> stencilClears;
  CsgStatistic<unsigned int> stencilReads;
  CsgStatistic<unsigned int> stencilWrites;
  CsgStatistic<int> encodeTime;  // milliseconds
  CsgStatistic<int> drawTime;    // milliseconds
  // What a renderer could not draw as asked since the last reset, one line, said once per
  // selection; empty when all was drawn as asked.
  std::string notice;

  // Clears every statistic and marks all of them unused; done on every selection.
  void reset();
  // Zeroes the current value of the statistics in use; others keep theirs.
  void beginFrame();
  // Folds every statistic's current value into last, min, max and the mean.
  void endFrame();
  // Keeps line as the notice unless one is kept already; returns whether it was kept, so the
  // caller says it elsewhere only once per selection.
  bool keepNotice(const std::string& line);
  // The fixed-layout information report: a "Samples:" line and one line per statistic, then
  // the notice on a line of its own, if there is one.
  std::string report() const;

 private:
  template <typename Visit>
  void forEach(Visit visit);
};

#endif
