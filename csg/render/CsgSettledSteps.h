// Subtraction steps that can no longer change the depth buffer, so that SCS may skip them.
#ifndef TARNEL_CSG_RENDER_CSGSETTLEDSTEPS_H
#define TARNEL_CSG_RENDER_CSGSETTLEDSTEPS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "csg/render/CsgSequence.h"
#include "csg/render/CsgWindowRect.h"

// A subtraction step works pixel by pixel on nothing but the depth (its stencil reference is
// fresh), changes nothing outside its primitive's window rectangle, only moves depth back (its
// push pass writes with GL_GEQUAL), and is idempotent: run again on the depth it left, it
// leaves that depth. So at a pixel whose depth has not changed since the primitive's last step
// was drawn, its next step changes nothing: the step needs drawing only over the pixels that
// changed since, and not at all when there are none. The image is the same as with every step
// drawn whole.
//
// What has not changed is learnt from read-backs, one after every kStretch drawn steps,
// compared tile by tile with the depth of the area (the product's rectangle) as last seen: a
// drawn step marks the tiles under its rectangle as possibly changed, and a read that finds a
// tile's depth as it was at the read before clears those marks, as depth that only moves back
// and ends where it began never moved. The area is read whole once, before the first step;
// each later read covers only the rectangle around the steps drawn since the one before. Only
// sequences that repeat their primitives often enough to have steps to skip are watched; the others
// are never read and every step is drawn over its whole rectangle.
class CsgSettledSteps {
 public:
  static constexpr std::size_t kStretch = 8;
  // The side of the square tiles, in pixels, in which read-backs are compared.
  static constexpr int kTile = 8;
  // Fills its second argument with the depth of the window rectangle (within the area), rows
  // bottom to top.
  using DepthReader = std::function<void(const CsgWindowRect&, std::vector<unsigned int>&)>;

  // rects[i]: a rectangle holding every pixel the steps of item i can change (the sequence's
  // entries index rects); area: the rectangle the reader reads within, outside which no step
  // changes anything.
  CsgSettledSteps(const CsgWindowRect& area, const std::vector<CsgWindowRect>& rects,
                  const CsgSequence& sequence, DepthReader read, int tile = kTile);

  // A rectangle holding every pixel where the step of the entry can change the depth buffer:
  // empty when the step can change nothing, so that it may be skipped.
  CsgWindowRect stepRect(std::uint32_t entry) const;
  // After the step of the entry was drawn over the rectangle (its stepRect).
  void drawn(std::uint32_t entry, const CsgWindowRect& rect);

 private:
  // Tiles of the area: columns [x0, x1) and rows [y0, y1).
  struct TileSpan {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  };

  // The tiles under a rectangle of the area.
  TileSpan tilesUnder(const CsgWindowRect& rect) const;

  void check();
  // Whether the part of the tile within the last read (dirty_) reads as previous_ holds it.
  bool tileUnchanged(int column, int row) const;

  DepthReader read_;
  bool watching_ = false;
  CsgWindowRect area_;
  // Each item's rectangle within the area.
  std::vector<CsgWindowRect> rects_;
  int tile_ = kTile;
  int columns_ = 0;
  int rows_ = 0;
  // The tiles under each item's rectangle.
  std::vector<TileSpan> spans_;
  // Drawn steps are counted from 1; 0 stands for never.
  std::uint64_t clock_ = 0;
  // When each item's last step was drawn.
  std::vector<std::uint64_t> drawnAt_;
  // Per tile, the latest drawn step that may have changed it ...
  std::vector<std::uint64_t> changedAt_;
  // ... and that bound as it stood at the last read.
  std::vector<std::uint64_t> changedAtRead_;
  std::size_t stretch_ = 0;
  // The rectangle around the steps drawn since the last read, within the area.
  CsgWindowRect dirty_;
  // The depth of the area as last read, rows bottom to top ...
  std::vector<unsigned int> previous_;
  // ... and the last read of dirty_.
  std::vector<unsigned int> current_;
};

// The depth buffer under the window rectangle as unsigned ints; leaves the pack alignment
// at 4.
void readDepth(const CsgWindowRect& rect, std::vector<unsigned int>& depth);

#endif
