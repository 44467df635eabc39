// Goldfeather: one candidate pass per primitive, kept where stencil parity puts it inside the
// product, merged by depth minimum.
//
// The candidates of a product are drawn in batches whose window rectangles (each candidate's
// bounding box within that of the product, and within the box its own shares with the
// intersected primitives' boxes) are pairwise disjoint: no member can reach
// another's pixels, so they share their passes. Per batch, for each layer j below the
// largest `convexity` of its members (with the members that have a j-th layer):
//   candidate: one draw per member, front faces if intersected, back if subtracted, each
//              scissored to its own rectangle (plus one stencil clear for layers of
//              members with several);
//   own:       one draw of each intersected member and one clip quad each, both scissored
//              to its rectangle;
//   parity:    per member, one draw of each intersected item outside the batch, and of
//              each subtracted one that meets the member's rectangle and may overlap the
//              member in space (the product's overlap graph), scissored to the pixels of
//              the box where their bounding boxes meet, one stencil bit each (subtracted
//              ones drawn over disjoint pixels share one), in batches of the stencil bits,
//              each ending with one clip quad per member (scissored to it);
//   merge:     one depth save of the members' rectangles before (a read of depth pixels,
//              which waits for the queued passes) and one merge after, not for the first
//              batch of the call, which is drawn over the cleared depth.
// Every parity draw stays inside a member's rectangle, so the clip quads, which reset the
// stencil of their pixels, stand in for the stencil clears (still counted, one per clip of
// every layer). The parity state is set once per batch layer, not per draw. Splitting a
// product of n candidates into b batches, and choosing the parity draws of a batch, costs
// about n * b cell visits on a coarse grid of the members' rectangles.
// Then one depth-only draw of the single-primitive products and the shading pass; when every
// product holds a single primitive and culling is on, one lit pass of them does both.
//
// The shading pass colours fragments at exactly the result's depth, so it relies on every
// merge giving back the saved depth bit for bit (see CsgZBufferStore).
//
// Coincident faces (docs/coincident-faces.md): the parity and own passes draw with
// GL_LEQUAL, each face pulled toward the viewer by the coincidence margin (toggleParity), so
// a face at the candidate's depth counts as in front of it: a candidate lying on an equally
// oriented face of a subtracted primitive is removed, one on an oppositely oriented face
// stays, A . A keeps A and A - A leaves nothing, and where a subtracted primitive's
// inner face crosses an intersected one's outer face both candidates survive at the
// crossing instead of both failing there (a crack). The own pass drops fragments that graze
// a candidate's own outline, which another primitive's coinciding face would keep.
//
// Leaves the result's depth and shading and a cleared stencil buffer; all other state is
// restored.
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "csg/render/CsgParity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgRenderFrame.h"
#include "csg/render/CsgShading.h"
#include "csg/render/CsgStencilBits.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Vector.h"

namespace {

// The candidate surface of an item: an intersected primitive's front faces, a subtracted
// primitive's back faces.
void drawCandidate(const CsgProductItem& item) {
  if (item.intersected) {
    item.drawFront();
  } else {
    item.drawBack();
  }
}

unsigned int convexityOf(const CsgProductItem& item) {
  return item.primitive ? item.primitive->convexity() : 0;
}

// A part of space that holds a set of points: a box, all of space (for a primitive without
// a box), or nothing.
struct SpaceBox {
  bool all = true;
  // Unless all: the box, where nothing is a box that is not defined.
  BoundingBox box;
};

SpaceBox spaceOf(const CsgProductItem& item) {
  SpaceBox space;
  if (!item.primitive) return space;
  BoundingBox box;
  item.primitive->boundingBox(box);
  if (!box.defined) return space;
  space.all = false;
  space.box = box;
  return space;
}

// The part of space both hold.
SpaceBox meet(const SpaceBox& a, const SpaceBox& b) {
  if (a.all) return b;
  if (b.all) return a;
  SpaceBox space;
  space.all = false;
  if (!a.box.defined || !b.box.defined) return space;
  const Vector low(std::max(a.box.min.x, b.box.min.x), std::max(a.box.min.y, b.box.min.y),
                   std::max(a.box.min.z, b.box.min.z));
  const Vector high(std::min(a.box.max.x, b.box.max.x), std::min(a.box.max.y, b.box.max.y),
                    std::min(a.box.max.z, b.box.max.z));
  if (low.x > high.x || low.y > high.y || low.z > high.z) return space;
  space.box.defined = true;
  space.box.min = low;
  space.box.max = high;
  return space;
}

// A rectangle holding every pixel of the points in space (widened by a pixel, as windowRect
// does, which also takes in the coincidence margin: a face pulled nearer by it moves across
// the window by far less than a pixel).
CsgWindowRect windowRectOf(const SpaceBox& space) {
  if (space.all) return viewportRect();
  if (!space.box.defined) return {};
  return windowRect(space.box);
}

// The candidates of one product on a coarse grid over the product's rectangle, which lists
// the members of the current set touching each cell: a rectangle is compared only with the
// members near it, never with the whole set.
class CandidateGrid {
 public:
  CandidateGrid() : cells_(kCells * kCells) {}

  // Spreads the grid over area (where the rectangles lie) and empties the set.
  void cover(const CsgWindowRect& area) {
    area_ = area;
    cellWidth_ = std::max<GLint>(1, (area.width + kCells - 1) / kCells);
    cellHeight_ = std::max<GLint>(1, (area.height + kCells - 1) / kCells);
    clear();
  }
  // Cells stamped with an older round count as empty.
  void clear() { ++round_; }
  // Adds candidate c, whose rectangle is rects[c].
  void add(std::size_t c, const std::vector<CsgWindowRect>& rects) {
    forCells(rects[c], [&](Cell& cell) {
      if (cell.round != round_) {
        cell.round = round_;
        cell.members.clear();
      }
      cell.members.push_back(c);
      return true;
    });
  }
  // Whether rect shares a pixel with the rectangle of a member for which accept holds.
  template <typename Accept>
  bool meets(const CsgWindowRect& rect, const std::vector<CsgWindowRect>& rects, Accept accept) {
    return !forCells(rect, [&](const Cell& cell) {
      if (cell.round != round_) return true;
      for (std::size_t m : cell.members) {
        if (!intersect(rect, rects[m]).empty() && accept(m)) return false;
      }
      return true;
    });
  }

 private:
  static constexpr GLint kCells = 32;

  struct Cell {
    std::size_t round = 0;
    std::vector<std::size_t> members;
  };

  // Calls visit(cell) for every cell a non-empty rect touches (a rect reaching beyond the
  // area goes to the border cells) until it returns false; returns whether all were visited.
  template <typename Visit>
  bool forCells(const CsgWindowRect& rect, Visit visit) {
    if (rect.empty()) return true;
    const auto column = [&](GLint x) {
      return std::clamp((x - area_.x) / cellWidth_, 0, kCells - 1);
    };
    const auto row = [&](GLint y) {
      return std::clamp((y - area_.y) / cellHeight_, 0, kCells - 1);
    };
    const GLint left = column(rect.x);
    const GLint right = column(rect.x + rect.width - 1);
    const GLint bottom = row(rect.y);
    const GLint top = row(rect.y + rect.height - 1);
    for (GLint r = bottom; r <= top; ++r) {
      for (GLint c = left; c <= right; ++c) {
        if (!visit(cells_[static_cast<std::size_t>(r * kCells + c)])) return false;
      }
    }
    return true;
  }

  std::vector<Cell> cells_;
  std::size_t round_ = 0;
  CsgWindowRect area_;
  GLint cellWidth_ = 1;
  GLint cellHeight_ = 1;
};

// Splits candidates into batches of pairwise disjoint rectangles (rects[c], inside area),
// greedily in order: each round opens a batch and takes every remaining candidate that
// shares no pixel with its members.
std::vector<std::vector<std::size_t>> disjointBatches(CandidateGrid& grid,
                                                      std::vector<std::size_t> candidates,
                                                      const std::vector<CsgWindowRect>& rects,
                                                      const CsgWindowRect& area) {
  grid.cover(area);
  std::vector<std::vector<std::size_t>> batches;
  std::vector<std::size_t> rest;
  const auto any = [](std::size_t) { return true; };
  while (!candidates.empty()) {
    grid.clear();
    std::vector<std::size_t> batch;
    rest.clear();
    for (std::size_t c : candidates) {
      if (grid.meets(rects[c], rects, any)) {
        rest.push_back(c);
      } else {
        grid.add(c, rects);
        batch.push_back(c);
      }
    }
    batches.push_back(std::move(batch));
    candidates.swap(rest);
  }
  return batches;
}

// What one layer of a batch works on.
struct BatchLayer {
  // The members that have this layer, their rectangles and the rectangle around them.
  std::vector<std::size_t> members;
  std::vector<CsgWindowRect> rects;
  CsgWindowRect bounds;
  // Which batch each item of the product belongs to, and this one.
  const std::vector<std::size_t>* batchOf = nullptr;
  std::size_t batch = 0;
  // Every item's rectangle within the product's.
  const std::vector<CsgWindowRect>* candidateRects = nullptr;
  // Where every item's primitive lies, and where its surviving candidate can lie.
  const std::vector<SpaceBox>* itemSpaces = nullptr;
  const std::vector<SpaceBox>* candidateSpaces = nullptr;
};

// Parity passes of a batch layer: the surviving surface lies inside every other intersected
// and outside every other subtracted primitive; elsewhere it goes to the far plane. Members
// are not tested: none has a fragment in another's rectangle, and none tests itself. Every
// draw is scissored to within one member's rectangle, whose depth alone was saved, so the
// clip quads over those rectangles reset every bit the draws set, in place of a stencil
// clear. Leaves the scissor box at layer.bounds.
//
// A subtracted primitive is tested only where it can make a difference: at a member whose
// rectangle its own meets and which it may overlap in space. Elsewhere the stored surface is
// either the member's, which lies outside it, or the saved result where the member lost the
// depth test, which the merge keeps whatever the parity says; so its bit, expected clear,
// is left out there: it is drawn once per such member, scissored to the pixels they share,
// and left out altogether where it has none.
void clipBatchByParity(const CsgProduct& product, const std::vector<CsgWindowRect>& rects,
                       const BatchLayer& layer, unsigned int batchBits, CandidateGrid& grid) {
  grid.clear();
  for (std::size_t m : layer.members) grid.add(m, *layer.candidateRects);
  unsigned int bit = 0;
  std::uint32_t mask = 0;
  // The pixels each bit of the running batch was drawn over. Subtracted primitives drawn
  // over disjoint pixels share a bit: each pixel's bit then tells of one of them, and is
  // clear, as expected of them all, where none was drawn.
  std::vector<std::vector<CsgWindowRect>> drawnOver;
  std::vector<CsgWindowRect> reach;
  CsgParityPasses passes(GL_LEQUAL);
  const auto endBatch = [&]() {
    glScissor(layer.bounds.x, layer.bounds.y, layer.bounds.width, layer.bounds.height);
    // Clip and reset pass: the batch's parity bits go back to 0 for the next batch.
    clipRectsToParity(mask, layer.rects);
    bit = 0;
    mask = 0;
    drawnOver.clear();
  };
  const auto meetsAny = [](const std::vector<CsgWindowRect>& a,
                           const std::vector<CsgWindowRect>& b) {
    for (const CsgWindowRect& x : a) {
      for (const CsgWindowRect& y : b) {
        if (!intersect(x, y).empty()) return true;
      }
    }
    return false;
  };
  for (std::size_t k = 0; k < product.items.size(); ++k) {
    const CsgProductItem& item = product.items[k];
    if ((*layer.batchOf)[k] == layer.batch || !item.primitive) continue;
    reach.clear();
    if (item.intersected) {
      reach = layer.rects;
    } else {
      // A subtracted primitive is drawn only over the members where it can make a difference.
      if (!grid.meets(rects[k], *layer.candidateRects,
                      [&](std::size_t m) { return product.mayOverlap(k, m); })) {
        continue;
      }
      for (const std::size_t m : layer.members) {
        CsgWindowRect shared = intersect(rects[k], (*layer.candidateRects)[m]);
        if (shared.empty() || !product.mayOverlap(k, m)) continue;
        // The member's surface lies inside the primitive only where the two meet in space.
        shared = intersect(shared,
                           windowRectOf(meet((*layer.itemSpaces)[k], (*layer.candidateSpaces)[m])));
        if (!shared.empty()) reach.push_back(shared);
      }
      if (reach.empty()) continue;
    }
    unsigned int target = bit;
    if (!item.intersected) {
      for (unsigned int b = 0; b < bit; ++b) {
        if ((mask & bitMask(b)) == 0 && !meetsAny(drawnOver[b], reach)) {
          target = b;
          break;
        }
      }
    }
    if (target == bit) {
      if (batchBits != 0 && bit == batchBits) endBatch();
      target = bit++;
      drawnOver.emplace_back();
      if (item.intersected) mask |= bitMask(target);
    }
    // Parity pass: bit `target` says whether the stored surface is inside this primitive; a
    // face at the stored depth counts as in front (GL_LEQUAL, pulled nearer).
    for (const CsgWindowRect& rect : reach) {
      glScissor(rect.x, rect.y, rect.width, rect.height);
      passes.toggle(*item.primitive, target);
    }
    drawnOver[target].insert(drawnOver[target].end(), reach.begin(), reach.end());
  }
  if (bit != 0) endBatch();
  glScissor(layer.bounds.x, layer.bounds.y, layer.bounds.width, layer.bounds.height);
}

// Own pass of a batch layer: an intersected member's candidate is kept only where it lies
// inside the member's own primitive by more than the coincidence margin. Elsewhere its front
// and back faces meet, in a fragment that grazes the primitive's outline: no surface of the
// solid, though a face of another primitive coinciding with it would put it inside the
// product. (A subtracted member's back face always lies outside its own primitive, as its
// front face lies in front of it.) One parity draw per intersected member, scissored to its
// rectangle, and one clip quad each, which resets the bit; members' rectangles are disjoint,
// so they share bit 0. Leaves the scissor box at layer.bounds.
void clipMembersToThemselves(const CsgProduct& product, const BatchLayer& layer) {
  std::vector<CsgWindowRect> own;
  {
    CsgParityPasses passes(GL_LEQUAL);
    for (std::size_t m : layer.members) {
      const CsgProductItem& item = product.items[m];
      const CsgWindowRect& rect = (*layer.candidateRects)[m];
      if (!item.intersected || !item.primitive || rect.empty()) continue;
      // Own pass: bit 0 says whether the stored surface is inside the member's own primitive.
      glScissor(rect.x, rect.y, rect.width, rect.height);
      passes.toggle(*item.primitive, 0);
      own.push_back(rect);
    }
  }
  glScissor(layer.bounds.x, layer.bounds.y, layer.bounds.width, layer.bounds.height);
  if (own.empty()) return;
  // Clip and reset pass: candidates outside their own primitive (bit 0 clear) -> far depth,
  // bit 0 back to 0 for the parity batches.
  clipRectsToParity(1, own);
}

// The passes, run by runRenderPasses in the invisible-pass state, with stencilBits the parity
// batch size (one bit per tested primitive). The depth function GL_ALWAYS is set once: later
// candidates are drawn under the GL_LESS that each merge leaves, which gives the same result,
// as a candidate hidden behind the saved result cannot win.
void drawGoldfeather(const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics, CsgZBufferStore& store, unsigned int stencilBits) {
  CandidateGrid grid;
  bool haveResult = false;
  for (const CsgProduct& product : products) {
    const std::size_t n = product.items.size();
    if (n < 2) {
      continue;
    }
    // Every point of the product lies inside each intersected primitive, so no candidate
    // survives outside this rectangle.
    const CsgWindowRect inside = productRect(product);
    const std::vector<CsgWindowRect> rects = itemRects(product);
    // Only pixels under a candidate inside the product can change: elsewhere the depth
    // buffer keeps the saved result (or the clear), which the merge would keep either way.
    // So a candidate's passes, its save and its merge are limited to this rectangle.
    // Likewise in space: a candidate survives only inside every intersected primitive's box,
    // so within that of its own primitive only where it meets theirs. A subtracted one
    // reaching out of the product (a drill out of its block) loses the pixels there.
    std::vector<SpaceBox> itemSpaces(n);
    SpaceBox productSpace;
    for (std::size_t i = 0; i < n; ++i) {
      itemSpaces[i] = spaceOf(product.items[i]);
      if (product.items[i].intersected) productSpace = meet(productSpace, itemSpaces[i]);
    }
    std::vector<SpaceBox> candidateSpaces(n);
    std::vector<CsgWindowRect> candidateRects(n);
    std::vector<std::size_t> candidates;
    std::size_t withPrimitive = 0;
    for (std::size_t i = 0; i < n; ++i) {
      candidateSpaces[i] = meet(itemSpaces[i], productSpace);
      candidateRects[i] = intersect(intersect(rects[i], inside), windowRectOf(candidateSpaces[i]));
      if (convexityOf(product.items[i]) > 0) candidates.push_back(i);
      if (product.items[i].primitive) ++withPrimitive;
    }
    // Counted as the algorithm defines them, one candidate layer at a time, although
    // the members of a batch share their save, parity draws, clips, clears and merge.
    const std::size_t clearsPerLayer =
        parityBatches(withPrimitive > 0 ? withPrimitive - 1 : 0, stencilBits);

    const std::vector<std::vector<std::size_t>> batches =
        disjointBatches(grid, candidates, candidateRects, inside);
    std::vector<std::size_t> batchOf(n, batches.size());
    for (std::size_t b = 0; b < batches.size(); ++b) {
      for (std::size_t i : batches[b]) batchOf[i] = b;
    }
    for (std::size_t b = 0; b < batches.size(); ++b) {
      unsigned int layers = 0;
      for (std::size_t i : batches[b]) layers = std::max(layers, convexityOf(product.items[i]));
      for (unsigned int j = 0; j < layers; ++j) {
        BatchLayer layer;
        layer.batchOf = &batchOf;
        layer.batch = b;
        layer.candidateRects = &candidateRects;
        layer.itemSpaces = &itemSpaces;
        layer.candidateSpaces = &candidateSpaces;
        bool counting = false;
        for (std::size_t i : batches[b]) {
          const unsigned int convexity = convexityOf(product.items[i]);
          if (convexity <= j) continue;
          layer.members.push_back(i);
          statistics.stencilClears.value += clearsPerLayer + (convexity > 1 ? 1 : 0);
          counting = counting || convexity > 1;
          if (!candidateRects[i].empty()) {
            layer.rects.push_back(candidateRects[i]);
            layer.bounds = bound(layer.bounds, candidateRects[i]);
          }
        }
        const std::size_t saves = layer.members.size() - (haveResult ? 0 : 1);
        statistics.depthReads.value += saves;
        statistics.depthWrites.value += saves;
        const bool merge = haveResult;
        haveResult = true;
        if (layer.bounds.empty()) continue;

        const CsgScissorScope scissor(layer.bounds);
        if (merge) store.save(layer.rects);
        for (std::size_t i : layer.members) {
          const CsgWindowRect& rect = candidateRects[i];
          glScissor(rect.x, rect.y, rect.width, rect.height);
          if (convexityOf(product.items[i]) == 1) {
            // Candidate pass: the primitive's one surface per pixel into depth.
            glDisable(GL_STENCIL_TEST);
          } else {
            // Candidate pass: only the j-th fragment per pixel (stencil count == j) is
            // written.
            passNthFragment(j, kAllStencilBits);
          }
          drawCandidate(product.items[i]);
        }
        glScissor(layer.bounds.x, layer.bounds.y, layer.bounds.width, layer.bounds.height);
        if (counting) {
          // Reset pass: counts back to 0 for the parity bits.
          glClear(GL_STENCIL_BUFFER_BIT);
        }
        clipMembersToThemselves(product, layer);
        clipBatchByParity(product, rects, layer, stencilBits, grid);
        if (merge) {
          // Merge pass: the nearer of the saved result and the surviving members.
          store.restore(true);
        }
      }
    }
  }

  // Single-primitive pass and shading pass (one lit pass when there is nothing else).
  shadeWithSinglePrimitiveProducts(products, options);
}

}  // namespace

void renderGoldfeather(const CsgProducts& products, const CsgOptions& options,
                       CsgStatistics& statistics) {
  runRenderPasses(drawGoldfeather, csgCountStencilClears | csgCountDepthReads | csgCountDepthWrites,
                  products, options, statistics);
}
