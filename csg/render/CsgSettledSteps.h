// Subtraction steps that can no longer change the depth buffer, so that SCS may skip them.
#ifndef TARNEL_CSG_RENDER_CSGSETTLEDSTEPS_H
#define TARNEL_CSG_RENDER_CSGSETTLEDSTEPS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "csg/render/CsgSequence.h"
#include "csg/render/CsgWindowRect.h"

// A subtraction step depends on nothing but the depth buffer (its stencil reference is
// fresh) and only moves depth back (its push pass writes with GL_GEQUAL). So when a read-back
// finds the depth unchanged over a stretch of drawn steps, every one of them left it as it
// was, and a later step of one of those primitives leaves it so too as long as no other step
// has been drawn since: such steps may be skipped. Long sequences reach this fixed point well
// before their end; the image is the same as with every step drawn.
//
// The depth is read after every kStretch drawn steps, and only for sequences that repeat
// their primitives often enough to have steps to skip.
class CsgSettledSteps {
 public:
  static constexpr std::size_t kStretch = 64;
  // Fills its argument with the current depth buffer.
  using DepthReader = std::function<void(std::vector<unsigned int>&)>;

  // items: the number of items the sequence's entries index.
  CsgSettledSteps(std::size_t items, const CsgSequence& sequence, DepthReader read);

  // The step of the entry cannot change the depth buffer.
  bool skip(std::uint32_t entry) const { return unchanged_ && settled_[entry]; }
  // After the step of the entry was drawn.
  void drawn(std::uint32_t entry);

 private:
  void check();

  DepthReader read_;
  bool watching_ = false;
  // The depth buffer holds previous_ and no step has been drawn since it was read.
  bool unchanged_ = false;
  bool haveDepth_ = false;
  // Primitives whose steps leave previous_ as it is.
  std::vector<bool> settled_;
  std::vector<std::uint32_t> stretch_;
  std::vector<unsigned int> previous_;
  std::vector<unsigned int> current_;
};

// The depth buffer under the window rectangle as unsigned ints; leaves the pack alignment
// at 4.
void readDepth(const CsgWindowRect& rect, std::vector<unsigned int>& depth);

#endif
