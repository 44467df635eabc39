// Colours at keys on a line, blended linearly between neighbouring keys.
#include "toolkit/shapes/VekColorMap.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

void VekColorMap::insert(double key, const VekColor& color) {
  const auto after = std::upper_bound(
      entries_.begin(), entries_.end(), key,
      [](double k, const std::pair<double, VekColor>& entry) { return k < entry.first; });
  entries_.insert(after, {key, color});
}

double VekColorMap::key(int index) const {
  assert(index >= 0 && index < size() && "VekColorMap::key: index out of range");
  return entries_[static_cast<std::size_t>(index)].first;
}

VekColor VekColorMap::lookup(double key) const {
  if (entries_.empty()) return VekColor();
  if (key <= entries_.front().first) return entries_.front().second;
  if (key >= entries_.back().first) return entries_.back().second;
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    const double low = entries_[i - 1].first;
    const double high = entries_[i].first;
    if (low <= key && key <= high) {
      // high > low here: a key equal to a repeated key matched an earlier pair.
      const double u = (key - low) / (high - low);
      return entries_[i - 1].second.scaled(1.0 - u) + entries_[i].second.scaled(u);
    }
  }
  // Only a NaN key, which compares with nothing, comes here.
  return entries_.back().second;
}
