// Subtraction steps that can no longer change the depth buffer, so that SCS may skip them.
#include "csg/render/CsgSettledSteps.h"

#include <GL/gl.h>

#include <utility>

CsgSettledSteps::CsgSettledSteps(std::size_t items, const CsgSequence& sequence, DepthReader read)
    : read_(std::move(read)), settled_(items, false) {
  std::vector<bool> seen(items, false);
  std::size_t distinct = 0;
  for (const std::uint32_t entry : sequence) {
    if (entry < items && !seen[entry]) {
      seen[entry] = true;
      ++distinct;
    }
  }
  watching_ = sequence.size() >= 2 * kStretch && sequence.size() >= 2 * distinct;
}

void CsgSettledSteps::drawn(std::uint32_t entry) {
  if (!watching_) return;
  unchanged_ = false;
  stretch_.push_back(entry);
  if (stretch_.size() == kStretch) check();
}

void CsgSettledSteps::check() {
  read_(current_);
  if (haveDepth_ && current_ == previous_) {
    // Depth only moves back, so a stretch that ends where it began changed nothing at any step.
    for (const std::uint32_t entry : stretch_) settled_[entry] = true;
  } else {
    settled_.assign(settled_.size(), false);
    previous_.swap(current_);
    haveDepth_ = true;
  }
  unchanged_ = true;
  stretch_.clear();
}

void readDepth(const CsgWindowRect& rect, std::vector<unsigned int>& depth) {
  depth.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
  if (depth.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               depth.data());
}
