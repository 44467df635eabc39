// Counts of samples in equal-width bins, drawn as a line graph over the whole viewport.
#include "toolkit/shapes/VekHistogram.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "toolkit/color/VekColorTable.h"
#include "toolkit/fields/VekFieldFunc.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/shapes/VekColorScope.h"

VekHistogram::VekHistogram() : VekShape(true) {
  name_ = "histogram";
  color_ = namedColors::yellow;
}

// The clamp is written back to size_, so the size comparison in addIndex and addValue holds
// afterwards and does not trigger a reset on every sample.
void VekHistogram::reset() {
  if (size_ < 1) size_ = 0;
  bins_.assign(static_cast<std::size_t>(size_), 0u);
  total_ = 0;
  outside_ = 0;
}

void VekHistogram::addIndex(int index) {
  if (bins_.size() != static_cast<std::size_t>(size_)) reset();
  ++total_;
  if (index >= 0 && static_cast<std::size_t>(index) < bins_.size()) {
    ++bins_[static_cast<std::size_t>(index)];
  } else {
    ++outside_;
  }
  // Tested right after the increment, so the next sample cannot wrap total_. With 32-bit ints,
  // 4294967295 becomes 2147483647. Each count is halved rounding down, so a count of 1 becomes 0
  // and the counts may then add up to slightly less than total_.
  if (total_ == UINT_MAX) {
    total_ = INT_MAX;
    for (unsigned int& count : bins_) count >>= 1;
    outside_ >>= 1;
  }
}

void VekHistogram::addValue(double x) {
  // A changed size must take effect before the position is computed, because the position is
  // scaled by the number of bins. With 100 bins over [0, 1), x = 0.25 gives bin 25, and x = 1.0
  // gives 100, which is outside.
  if (bins_.size() != static_cast<std::size_t>(size_)) reset();
  const double bins = static_cast<double>(bins_.size());
  const double position = std::floor((x - min_) / (max_ - min_) * bins);
  // Compared as a double first: an infinite or NaN position (an empty range) has no
  // int value.
  addIndex(position >= 0.0 && position < bins ? static_cast<int>(position) : -1);
}

unsigned int VekHistogram::maxBin() const {
  return bins_.empty() ? 0u : *std::max_element(bins_.begin(), bins_.end());
}

// Replaces the base group instead of extending it, so "solid", "name" and "transformation" are not
// offered, and visible_ appears as "display".
ReferenceCountPtr<VekFields> VekHistogram::settings() {
  ReferenceCountPtr<VekFields> group(new VekFields(name_));
  group->addBool(visible_, "display");
  group->addBool(line_, "line");
  group->addColor(color_, "color");
  group->addDouble(min_, 1.0, "min");
  group->addDouble(max_, 1.0, "max");
  group->addInt(size_, "size");
  group->addBool(cumulative_, "cumulative");
  group->add(new VekFieldFunc<VekHistogram>(*this, &VekHistogram::reset, "reset", true));
  return group;
}

void VekHistogram::draw() {
  if (!visible_ || !(min_ < max_) || bins_.empty()) return;
  const int n = static_cast<int>(bins_.size());
  // At least 1, because glOrtho refuses a box of zero height, which all-zero counts would give.
  const unsigned int top = std::max(maxBin(), 1u);
  // One unit per bin across, one per count up.
  const VekOrthoScope graph(0, n, 0, top, -1, 1);
  const VekColorScope colour;
  const VekAttribScope saved(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glScaled(0.99, 0.99, 1.0);
  applyColor();
  glBegin(GL_LINE_STRIP);
  if (line_) {
    for (int i = 0; i < n; ++i) glVertex2d(i + 0.5, bins_[static_cast<std::size_t>(i)]);
  } else {
    // The strip starts and ends on the base line. Neighbouring bins share the x of their common
    // edge, so the strip joins their levels with a vertical line.
    glVertex2i(0, 0);
    for (int i = 0; i < n; ++i) {
      glVertex2d(i, bins_[static_cast<std::size_t>(i)]);
      glVertex2d(i + 1, bins_[static_cast<std::size_t>(i)]);
    }
    glVertex2i(n, 0);
  }
  glEnd();
}
