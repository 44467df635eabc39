// Sequenced convex subtraction (SCS).
//
// Per product, three passes with colour writes off:
//   intersection: the nearest surface of the intersected primitives (nI of them) in depth,
//     2 * nI draws, one depth and stencil clear and one far quad per 2^stencilBits - 1
//     primitives counted (nI = 1: one draw);
//   subtraction: that surface pushed back through the subtracted primitives in the order
//     of the product's subtraction sequence, 2 draws per entry and one stencil clear per
//     2^stencilBits - 1 entries; each entry is scissored to its primitive's rectangle, and
//     sequences that repeat their primitives also read depth back (the product's rectangle
//     once, then the rectangle around the entries drawn since, once per
//     CsgSettledSteps::kStretch entries drawn), and then draw each entry only over the tiles
//     whose depth changed since its primitive's last step, skipping it when there are none;
//   clipping: surface pushed behind the intersection's back reset to far, nI draws, one
//     stencil clear and one far quad.
// Each product's passes, clears and far quads are scissored to the window rectangle its
// intersected primitives share, and so are its depth save and merge: their pixel work
// follows the product's screen area rather than the viewport's.
// Products are merged by depth minimum through the depth store (one save and one restore
// per product after the first), one-item products drawn straight in; a final shading pass
// colours the result. Products that share their intersected primitives and whose
// subtractions have no pixel in common merge to their intersection alone: one of them draws
// its intersection and clipping passes, the others nothing (planPasses), though every
// product's passes, saves and merges are counted. The sequences may sample depth complexity (one
// draw of the subtracted primitives and a stencil read per product or overlap component).
//
// Coincident faces (docs/coincident-faces.md): three passes draw their faces pulled toward
// the viewer by the coincidence margin (pullTowardViewer). The inside-count pass counts back
// faces under GL_GREATER, so one at the farthest front face is not behind it (touching
// primitives have no common point); the mark pass marks front faces under GL_LEQUAL, so a
// subtracted face on the surface with the same orientation removes it (a hole as long as
// its block, a slot open flush); the clipping pass under GL_LESS sends a surface pushed onto
// an intersected primitive's back face to far (A - A, the far end of such a hole). The push
// pass draws unpulled under GL_GEQUAL, so the depth it writes is a face's own.
//
// Leaves the CSG result in the depth buffer, its shading in the colour buffer and the
// stencil buffer holding the last pass's marks; all other state is restored. The shading
// pass colours fragments at exactly the result's depth, so it relies on every merge giving
// back the saved depth bit for bit (see CsgZBufferStore).
#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgParity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgRenderFrame.h"
#include "csg/render/CsgSequence.h"
#include "csg/render/CsgSettledSteps.h"
#include "csg/render/CsgShading.h"
#include "csg/render/CsgStencilBits.h"
#include "csg/render/CsgWindowRect.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/framebuffer/VekGLScope.h"

namespace {

void drawPrimitive(const CsgProductItem& item) {
  if (item.primitive) item.primitive->draw();
}

// The depth complexity the subtraction sequences take: measured in the stencil buffer where
// options.sampleDepthComplexity asks for it, else none (each sequence then assumes the most).
CsgDepthComplexityMeasure sampledDepthComplexity(const CsgOptions& options) {
  if (!options.sampleDepthComplexity) return {};
  return [&options](const std::vector<CsgProductItem>& items,
                    const std::vector<unsigned int>& indices) {
    return estimateDepthComplexity(items, indices, options);
  };
}

// Largest stencil reference that fits the stencil buffer: 2^bits - 1, all 32 bits for a
// buffer of 32 or more, 0 for a context without one.
GLuint stencilMaximum(unsigned int bits) {
  if (bits == 0) return 0;
  if (bits >= 32) return ~GLuint{0};
  return (GLuint{1} << bits) - 1;
}

// Stencil clears a sequence of the given length needs: one before every entry once the
// references 1 to maxRef are used up, so every entry when there are no stencil bits.
std::size_t wrapCount(std::size_t length, GLuint maxRef) {
  if (length == 0) return 0;
  return maxRef == 0 ? length : (length - 1) / maxRef;
}

// Leaves in the depth buffer the nearest surface of the intersection of the product's
// intersected primitives, far where they have no common point (for convex primitives).
void intersectionPass(const CsgProduct& product, const CsgWindowRect& rect,
                      const CsgOptions& options) {
  GLint intersected = 0;
  for (const CsgProductItem& item : product.items) {
    if (item.intersected) ++intersected;
  }
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_SCISSOR_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glStencilMask(kAllStencilBits);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_NORMALIZE);
  setInvisibleLighting(options);
  glClearStencil(0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The clears stay inside the product's rectangle, which lies inside the viewport: with the
  // depth store in copy mode the rest of the window holds the saved result.
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.width, rect.height);
  if (intersected > 1) {
    // Farthest-front pass: depth cleared to near, the farthest front face wins.
    glClearDepth(0.0);
    glDepthFunc(GL_GREATER);
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Single-primitive pass: its front faces overwrite the depth where they cover.
    glDepthFunc(GL_ALWAYS);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  for (const CsgProductItem& item : product.items) {
    if (item.intersected) drawPrimitive(item);
  }
  if (intersected <= 1) return;

  // The stencil counts to its largest value at most, so the intersected primitives are
  // counted in batches of that many: a point lies inside all of them when it lies inside
  // every primitive of every batch.
  const GLint batchSize =
      static_cast<GLint>(std::max<GLuint>(stencilMaximum(stencilBitCount()), 1));
  std::size_t next = 0;
  for (GLint remaining = intersected; remaining > 0; remaining -= batchSize) {
    const GLint batch = std::min(remaining, batchSize);
    // Inside-count pass: stencil counts the batch's back faces behind the farthest front
    // face, pulled nearer, so that one coinciding with it is not behind it; a count of the
    // batch's size means the point lies inside each of them.
    pullTowardViewer();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, kAllStencilBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    for (GLint counted = 0; counted < batch; ++next) {
      if (!product.items[next].intersected) continue;
      drawPrimitive(product.items[next]);
      ++counted;
    }
    // Outside-reset pass: count != batch size -> far depth; every stencil value returns
    // to 0.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glStencilFunc(GL_NOTEQUAL, batch, kAllStencilBits);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    fillViewportFar();
  }
}

// Pushes the surface in the depth buffer back through each subtracted primitive the
// sequence names, one convex layer per entry. Expects a stencil buffer of zeros.
//
// Stencil values, per entry with reference ref (1, 2, ... wrapping to 1 after a clear):
//   ref       this entry's front face lies at or in front of the surface: the surface is
//             inside the primitive's span here and moves to its back face if that lies
//             at or behind it
//   other     unmarked, or marked by an earlier entry: the surface stays
void subtractionPass(const CsgProduct& product, const CsgWindowRect& rect,
                     const CsgSequence& sequence, const CsgOptions& options) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_SCISSOR_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glStencilMask(kAllStencilBits);
  glClearStencil(0);
  glEnable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_NORMALIZE);
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  setInvisibleLighting(options);

  // Without stencil bits the maximum is 0 and every entry starts with a clear.
  const GLuint maxRef = stencilMaximum(stencilBitCount());
  GLuint ref = 0;
  // Only the product's rectangle can change, so only it is read back; a step changes nothing
  // outside its primitive's rectangle.
  CsgSettledSteps settled(
      rect, itemRects(product), sequence,
      [](const CsgWindowRect& read, std::vector<unsigned int>& depth) { readDepth(read, depth); });
  for (const std::uint32_t entry : sequence) {
    assert(entry < product.items.size() && "subtractionPass: entry beyond the product's items");
    // A step's pixel work stays within the pixels it can change: none, and it is skipped.
    const CsgWindowRect stepRect = settled.stepRect(entry);
    if (stepRect.empty()) continue;
    const CsgProductItem& item = product.items[entry];
    if (ref >= maxRef) {
      // Wrap pass: every reference is in use, so the marks start again from a clear of the
      // whole product, where later steps may draw.
      glScissor(rect.x, rect.y, rect.width, rect.height);
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 0;
    }
    glScissor(stepRect.x, stepRect.y, stepRect.width, stepRect.height);
    ++ref;
    // Mark pass: front faces at (pulled nearer) or in front of the surface -> stencil = ref.
    pullTowardViewer();
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(ref), maxRef);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawPrimitive(item);
    // Push pass: where stencil == ref, back faces at or behind the surface become it,
    // unpulled, so that the depth is the face's own for the shading pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_FRONT);
    glDepthFunc(GL_GEQUAL);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), maxRef);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawPrimitive(item);
    settled.drawn(entry, stepRect);
  }
}

// Resets to far the surface that the subtractions pushed behind the back of an intersected
// primitive, where the product has no point.
void clipPass(const CsgProduct& product) {
  const VekAttribScope scope(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                             GL_POLYGON_BIT);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  // Behind-back pass: a back face of an intersected primitive in front of the surface, or
  // at it (pulled nearer), -> stencil = 1.
  pullTowardViewer();
  glCullFace(GL_FRONT);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, kAllStencilBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  for (const CsgProductItem& item : product.items) {
    if (item.intersected) drawPrimitive(item);
  }
  // Clip pass: stencil == 1 -> far depth.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glStencilFunc(GL_EQUAL, 1, kAllStencilBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  fillViewportFar();
}

// The counts of a product's passes as the algorithm defines them, whether or not they are
// drawn (see planPasses): a depth clear and the intersections for more than one intersected
// primitive, the intersection pass's stencil clear, and with a subtraction pass its stencil
// bits, its wrap clears and its steps.
void countPasses(const CsgProduct& product, const CsgSequence& sequence, const CsgOptions& options,
                 unsigned int stencilBits, CsgStatistics& statistics) {
  int intersected = 0;
  for (const CsgProductItem& item : product.items) {
    if (item.intersected) ++intersected;
  }
  if (intersected > 1) {
    ++statistics.depthClears.value;
    statistics.intersections.value += intersected;
  }
  ++statistics.stencilClears.value;
  if (sequence.empty() || !options.scsSubtraction) return;
  statistics.stencilBits.active = true;
  statistics.stencilBits.value = stencilBits;
  statistics.stencilClears.value +=
      static_cast<unsigned int>(wrapCount(sequence.size(), stencilMaximum(stencilBits)));
  statistics.subtractions.value += static_cast<int>(sequence.size());
}

// Which of its passes a product draws.
enum class Passes {
  // None: its result is drawn by another product of its group.
  none,
  // The intersection pass, and the clipping pass where it would run after the subtractions.
  intersection,
  // Every pass.
  all,
};

// Products that share their intersected primitives (in order) and whether their clipping
// pass runs draw one and the same surface, call it I, wherever no subtraction step of theirs
// can reach: outside the rectangle around their sequences' primitives' rectangles within the
// product's. Inside it, steps only push the surface back and the clipping pass only sends it
// to far, so each product's depth is at or behind I everywhere. Where the products' such
// rectangles have no pixel in common, every pixel has a product whose depth there is I, and
// the group's merged depth is I: one product's intersection and clipping passes draw it, and
// the subtraction passes of the group and the other products' passes cannot change a pixel.
// Otherwise every product of the group draws every pass. A product whose steps reach no pixel
// of its rectangle is such a group on its own.
std::vector<Passes> planPasses(const CsgProducts& products,
                               const std::vector<CsgSequence>& sequences,
                               const std::vector<bool>& processed, const CsgOptions& options) {
  struct Group {
    std::vector<std::size_t> members;
    // The pixels every member's steps can reach.
    CsgWindowRect common;
  };
  std::map<std::pair<std::vector<const VekShape*>, bool>, Group> groups;
  for (std::size_t i = 0; i < products.size(); ++i) {
    if (!processed[i]) continue;
    const CsgProduct& product = products[i];
    const bool subtracts = !sequences[i].empty() && options.scsSubtraction;
    std::pair<std::vector<const VekShape*>, bool> key{{}, subtracts && options.scsZBufferClip};
    for (const CsgProductItem& item : product.items) {
      if (item.intersected) key.first.push_back(item.primitive.get());
    }
    CsgWindowRect reach;
    if (subtracts) {
      const CsgWindowRect rect = productRect(product);
      const std::vector<CsgWindowRect> rects = itemRects(product);
      for (const std::uint32_t entry : sequences[i]) {
        reach = bound(reach, intersect(rects[entry], rect));
      }
    }
    const auto [group, fresh] = groups.try_emplace(std::move(key), Group{{}, reach});
    group->second.members.push_back(i);
    if (!fresh) group->second.common = intersect(group->second.common, reach);
  }
  std::vector<Passes> passes(products.size(), Passes::none);
  for (const auto& [key, group] : groups) {
    if (!group.common.empty()) {
      for (const std::size_t i : group.members) passes[i] = Passes::all;
    } else {
      passes[group.members.front()] = Passes::intersection;
    }
  }
  return passes;
}

// Every product through its passes, merged into the result, then the shading pass; run by
// runRenderPasses in the invisible-pass state. The subtraction passes read the stencil bits
// themselves.
void drawProducts(const CsgProducts& products, const CsgOptions& options, CsgStatistics& statistics,
                  CsgZBufferStore& store, unsigned int stencilBits) {
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The products that get passes (a one-item product after another product gets none) and
  // their sequences, chosen before any pass is drawn, so that the choice runs while the
  // rasteriser is idle rather than beside it.
  std::vector<bool> processed(products.size(), false);
  std::vector<CsgSequence> sequences(products.size());
  const CsgDepthComplexityMeasure measure = sampledDepthComplexity(options);
  for (std::size_t i = 0; i < products.size();) {
    processed[i] = true;
    chooseSequence(products[i], options, measure, sequences[i], statistics);
    do {
      ++i;
    } while (i < products.size() && products[i].items.size() == 1);
  }
  const std::vector<Passes> passes = planPasses(products, sequences, processed, options);
  // True once the depth buffer holds a result, with which every later product is merged.
  // The first processed product always draws: it is the first of its group.
  bool haveResult = false;
  std::size_t i = 0;
  while (i < products.size()) {
    const CsgProduct& product = products[i];
    const CsgSequence& sequence = sequences[i];
    countPasses(product, sequence, options, stencilBits, statistics);
    if (haveResult) {
      // Counted as one save and one merge per product after the first, drawn or not.
      ++statistics.depthReads.value;
      ++statistics.depthWrites.value;
    }
    if (passes[i] != Passes::none) {
      // The product has points only where its intersected primitives' rectangles meet;
      // elsewhere its passes leave the result so far, which the merge keeps either way.
      const CsgWindowRect rect = productRect(product);
      if (haveResult) store.save(rect);
      {
        const CsgScissorScope scissor(rect);
        intersectionPass(product, rect, options);
        if (!sequence.empty() && options.scsSubtraction) {
          if (passes[i] == Passes::all) subtractionPass(product, rect, sequence, options);
          if (options.scsZBufferClip) clipPass(product);
        }
      }
      if (haveResult) {
        // Merge pass: the saved result and this product, by depth minimum.
        store.restore(true);
      }
      haveResult = true;
    }
    // One-item products need no passes: their front faces join the result directly.
    for (++i; i < products.size() && products[i].items.size() == 1; ++i) {
      glDepthFunc(GL_LESS);
      products[i].items.front().drawFront();
    }
  }
  shadeProducts(products, options);
}

}  // namespace

void renderSCS(const CsgProducts& products, const CsgOptions& options, CsgStatistics& statistics) {
  // The counts of every frame, zero included; stencilBits only once a subtraction pass
  // has read it.
  runRenderPasses(drawProducts,
                  csgCountDepthReads | csgCountDepthWrites | csgCountDepthClears |
                      csgCountStencilClears | csgCountIntersections | csgCountSubtractions,
                  products, options, statistics);
}
