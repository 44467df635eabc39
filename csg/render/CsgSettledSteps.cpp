// Subtraction steps that can no longer change the depth buffer, so that SCS may skip them.
#include "csg/render/CsgSettledSteps.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

CsgSettledSteps::CsgSettledSteps(const CsgWindowRect& area, const std::vector<CsgWindowRect>& rects,
                                 const CsgSequence& sequence, DepthReader read, int tile)
    : read_(std::move(read)), area_(area), tile_(std::max(tile, 1)), drawnAt_(rects.size(), 0) {
  rects_.reserve(rects.size());
  for (const CsgWindowRect& rect : rects) rects_.push_back(intersect(rect, area));
  std::vector<bool> seen(rects.size(), false);
  std::size_t distinct = 0;
  for (const std::uint32_t entry : sequence) {
    if (entry < rects.size() && !seen[entry]) {
      seen[entry] = true;
      ++distinct;
    }
  }
  watching_ = !area.empty() && sequence.size() >= 2 * kStretch && sequence.size() >= 2 * distinct;
  if (!watching_) return;

  columns_ = (area.width + tile_ - 1) / tile_;
  rows_ = (area.height + tile_ - 1) / tile_;
  spans_.reserve(rects_.size());
  for (const CsgWindowRect& rect : rects_) spans_.push_back(tilesUnder(rect));
  const std::size_t tiles = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  changedAt_.assign(tiles, 0);
  changedAtRead_.assign(tiles, 0);
  // The depth before the first step, which the first stretch is compared with.
  read_(area_, previous_);
}

CsgWindowRect CsgSettledSteps::stepRect(std::uint32_t entry) const {
  if (entry >= rects_.size()) return {};
  const CsgWindowRect& whole = rects_[entry];
  if (!watching_ || drawnAt_[entry] == 0 || whole.empty()) return whole;
  // The tiles under the rectangle that may have changed since the entry's last step.
  const TileSpan& span = spans_[entry];
  const std::uint64_t drawn = drawnAt_[entry];
  TileSpan changed{span.x1, span.x0, span.y1, span.y0};
  for (int y = span.y0; y < span.y1; ++y) {
    const std::uint64_t* row = changedAt_.data() + static_cast<std::size_t>(y) * columns_;
    for (int x = span.x0; x < span.x1; ++x) {
      if (row[x] <= drawn) continue;
      changed.x0 = std::min(changed.x0, x);
      changed.x1 = std::max(changed.x1, x + 1);
      changed.y0 = std::min(changed.y0, y);
      changed.y1 = std::max(changed.y1, y + 1);
    }
  }
  if (changed.x0 >= changed.x1) return {};
  const CsgWindowRect tiles{area_.x + changed.x0 * tile_, area_.y + changed.y0 * tile_,
                            (changed.x1 - changed.x0) * tile_, (changed.y1 - changed.y0) * tile_};
  return intersect(tiles, whole);
}

CsgSettledSteps::TileSpan CsgSettledSteps::tilesUnder(const CsgWindowRect& rect) const {
  const CsgWindowRect r = intersect(rect, area_);
  if (r.empty()) return {};
  return {(r.x - area_.x) / tile_, (r.x + r.width - 1 - area_.x) / tile_ + 1,
          (r.y - area_.y) / tile_, (r.y + r.height - 1 - area_.y) / tile_ + 1};
}

void CsgSettledSteps::drawn(std::uint32_t entry, const CsgWindowRect& rect) {
  if (!watching_ || entry >= drawnAt_.size()) return;
  // Elsewhere under its rectangle the step found the depth its last step left, and so
  // changed nothing: the whole rectangle is settled for it as of now.
  drawnAt_[entry] = ++clock_;
  const TileSpan span = tilesUnder(rect);
  for (int y = span.y0; y < span.y1; ++y) {
    std::uint64_t* row = changedAt_.data() + static_cast<std::size_t>(y) * columns_;
    std::fill(row + span.x0, row + span.x1, clock_);
  }
  dirty_ = bound(dirty_, intersect(rect, area_));
  if (++stretch_ == kStretch) check();
}

bool CsgSettledSteps::tileUnchanged(int column, int row) const {
  // The tile's pixels within the dirty rectangle, in area coordinates; no step drew elsewhere.
  const int x0 = std::max(column * tile_, dirty_.x - area_.x);
  const int x1 =
      std::min(std::min((column + 1) * tile_, area_.width), dirty_.x - area_.x + dirty_.width);
  const int y0 = std::max(row * tile_, dirty_.y - area_.y);
  const int y1 =
      std::min(std::min((row + 1) * tile_, area_.height), dirty_.y - area_.y + dirty_.height);
  for (int y = y0; y < y1; ++y) {
    const std::size_t seen = static_cast<std::size_t>(y) * area_.width + x0;
    const std::size_t read = static_cast<std::size_t>(y - (dirty_.y - area_.y)) * dirty_.width +
                             (x0 - (dirty_.x - area_.x));
    if (std::memcmp(previous_.data() + seen, current_.data() + read,
                    static_cast<std::size_t>(x1 - x0) * sizeof(unsigned int)) != 0) {
      return false;
    }
  }
  return true;
}

void CsgSettledSteps::check() {
  stretch_ = 0;
  if (dirty_.empty()) return;
  read_(dirty_, current_);
  // Only tiles under the dirty rectangle carry marks made since the last read.
  const TileSpan span = tilesUnder(dirty_);
  for (int row = span.y0; row < span.y1; ++row) {
    for (int column = span.x0; column < span.x1; ++column) {
      const std::size_t t = static_cast<std::size_t>(row) * columns_ + column;
      if (changedAt_[t] == changedAtRead_[t]) continue;
      // Depth only moves back, so a tile that ends the stretch as it began it never changed.
      if (tileUnchanged(column, row)) {
        changedAt_[t] = changedAtRead_[t];
      } else {
        changedAtRead_[t] = changedAt_[t];
      }
    }
  }
  const int dx = dirty_.x - area_.x;
  const int dy = dirty_.y - area_.y;
  for (int y = 0; y < dirty_.height; ++y) {
    std::memcpy(previous_.data() + static_cast<std::size_t>(dy + y) * area_.width + dx,
                current_.data() + static_cast<std::size_t>(y) * dirty_.width,
                static_cast<std::size_t>(dirty_.width) * sizeof(unsigned int));
  }
  dirty_ = {};
}

void readDepth(const CsgWindowRect& rect, std::vector<unsigned int>& depth) {
  depth.resize(static_cast<std::size_t>(std::max(rect.width, 0)) *
               static_cast<std::size_t>(std::max(rect.height, 0)));
  if (depth.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               depth.data());
}
