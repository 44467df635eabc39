// Improved Layered Goldfeather: the layers of Layered Goldfeather, but each layer's survival
// is recorded in a stencil bit, and the surviving fragments are drawn shaded in a second
// pass, so a product costs one depth save and restore instead of one per layer.
//
// Stencil use: the low K bits (layerMask) count fragments when extracting a layer and hold
// the parity bits; the bits from K up record, one per layer, where that layer survived. When
// they run out the whole stencil buffer is saved to memory and they are reused.
//
// Passes per product of n items, with kA and kB the depth complexities of its intersected
// front faces and its subtracted back faces and L = kA + kB layers (summed over the groups
// of items counted apart, below):
//   counting: two depth-complexity draws, each scissored to the bounds of its primitives'
//             window rectangles and reading back the stencil buffer there, with back faces
//             culled whatever options.cullFaces says, so that the counts do not depend on
//             the order of the products; the same read gives each layer's rectangle.
//             A group's count must leave one result bit (at most 127 with 8 bits): where
//             it does not, the items are split in halves and recounted until each group
//             counts in half the bits (15), one more draw and read per group, and K is the
//             bits of the largest group count;
//   phase 1:  per layer, one draw of the intersected or the subtracted primitives that reach
//             it, each scissored to the tiles of the coarse map where the layer has fragments
//             under it; one parity draw per item, scissored to the pixels it shares with the
//             layer's primitives that may overlap it in space (the product's overlap graph;
//             an intersected item also over its own) and left out where there are none, in
//             batches of K bits (each batch one clip quad and one stencil clear); and one
//             quad recording the survivors;
//   phase 2:  per layer, the same draw again, shaded, through the recorded bit;
//   depth:    one save of the layers' bounds before and one restore between the phases (the
//             first product clears the depth buffer instead); one stencil read and write per
//             (stencil bits - K) layers beyond the first group.
// Both phases scissor each layer to its rectangle: the pixels where it has a fragment,
// within the rectangle its product's intersected primitives share. A layer that an
// intersected primitive misses cannot survive and draws nothing, though its clears are
// counted. Then the single-primitive products are drawn shaded, depth-tested against the
// result.
//
// A product with one primitive of more faces over a pixel than the counter bits hold (127
// with 8 bits) cannot be split further: it is recounted in all the bits (one stencil clear,
// two more counting draws) and drawn with Layered Goldfeather's passes, each layer merged
// into the result (one depth save and merge per layer), then coloured by one shading pass of
// all such products after the last product. The statistics keep that as their notice once per
// selection; one still deeper loses its faces beyond 254.
//
// Coincident faces (docs/coincident-faces.md): the parity passes draw with GL_LEQUAL, each
// face pulled toward the viewer by the coincidence margin (toggleParity), so a face at the
// layer's depth counts as in front of it, whatever GL's rounding.
//
// Leaves the result's depth and shading; the stencil buffer holds what the last passes left.
// All other state is restored. Phase 2 shades by depth test GL_LESS against the restored
// depth of earlier products, so it needs no bit-exact round trip; the stencil copies it
// keeps are exact, being integers. Products drawn with Layered's passes are coloured at
// exactly the result's depth, so they rely on every merge and restore giving back the saved
// depth bit for bit (see CsgZBufferStore).
#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "csg/render/CsgLayers.h"
#include "csg/render/CsgParity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgRenderFrame.h"
#include "csg/render/CsgShading.h"
#include "csg/render/CsgStencilBits.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"

namespace {

using StencilCopy = VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE>;

// Bits needed to count to k: 0 for 0, else the position of the highest set bit plus one.
unsigned int bitsToCount(unsigned int k) {
  unsigned int bits = 0;
  for (; k != 0; k >>= 1) {
    ++bits;
  }
  return bits;
}

// The passes, run by runRenderPasses in the invisible-pass state.
void drawImprovedLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                                    CsgStatistics& statistics, CsgZBufferStore& store,
                                    unsigned int stencilBits) {
  // A group's count must fit in all bits but the top one, the first result bit.
  const unsigned int countLimit =
      stencilBits >= 2 ? std::min((1u << (stencilBits - 1)) - 1, layerCountLimit(stencilBits)) : 0;
  // Groups split apart count to half the bits, leaving the other half for result bits:
  // fewer bits would save the stencil buffer more often.
  const unsigned int splitLimit = std::min(countLimit, (1u << (stencilBits / 2)) - 1);

  // A product with one primitive deeper than countLimit is drawn with Layered Goldfeather's
  // passes instead, which count in all the bits.
  const unsigned int layeredLimit = layerCountLimit(stencilBits);
  CsgProducts layered;
  bool layeredOverflow = false;

  bool merged = false;
  std::vector<std::unique_ptr<StencilCopy>> savedStencils;
  for (const CsgProduct& product : products) {
    if (product.items.size() < 2) {
      continue;
    }
    // Invisible passes: depth and stencil only.
    beginInvisiblePasses(options);

    // Counting passes, with back faces culled as the layers are drawn: every product is
    // counted alike, whatever culling the caller or an earlier product's passes left. The
    // counter bits must leave at least one result bit, so groups of items are counted apart
    // where one count would need them all.
    const CsgProductLayers counted =
        countProductLayers(product, itemRects(product), countLimit, splitLimit);
    if (counted.overflow) {
      // The product's layers are merged into the result one by one: Layered Goldfeather's
      // passes, recounted in all the bits, and shaded with the other such products at the end.
      glStencilMask(kAllStencilBits);
      glClear(GL_STENCIL_BUFFER_BIT);
      ++statistics.stencilClears.value;
      const CsgProductLayers deep =
          countProductLayers(product, itemRects(product), layeredLimit, layeredLimit);
      layeredOverflow = layeredOverflow || deep.overflow;
      addLayerCounts(deep, statistics);
      CsgLayerMerge merge(store, statistics, merged);
      drawMergedLayers(product, deep, stencilBits, statistics, merge);
      merged = merged || deep.kA + deep.kB != 0;
      layered.push_back(product);
      continue;
    }
    const unsigned int kA = counted.kA;
    const unsigned int kB = counted.kB;
    const unsigned int layers = kA + kB;
    const unsigned int counterBits = bitsToCount(counted.most);
    // Counter bits: at most 7 (a group counts at most 127), so the shift is defined.
    const GLuint layerMask = (GLuint{1} << counterBits) - 1;
    addLayerCounts(counted, statistics);
    statistics.stencilKBits.value = counterBits;
    if (merged) {
      // Phase 1 changes depth only inside the layers' rectangles (the counting passes
      // write none), so only they are kept.
      store.save(counted.layered);
      ++statistics.depthReads.value;
    }
    const std::size_t batches = parityBatches(primitiveCount(product.items), counterBits);

    // Phase 1: extract, test and record each layer. Stencil bits:
    //   below K:      fragment count, then parity bits of the batch being tested;
    //   K and above:  1 where layer (resultBit - K) of the current group survived.
    // Each layer's passes are limited to its rectangle, outside which it has no fragment or
    // no point of the product; there its result bit keeps an older value (that of an
    // earlier group, or 0 where the counting passes wrote), which phase 2, limited to the
    // same rectangle, never reads.
    unsigned int resultBit = counterBits;
    for (unsigned int l = 0; l < layers; ++l) {
      const CsgWindowRect& within = counted.rects[l];
      if (within.empty()) {
        // Nothing of the layer survives: its clears are counted as if it had been drawn.
        statistics.stencilClears.value += static_cast<unsigned int>(2 + batches);
      } else {
        const CsgScissorScope scissor(within);
        glStencilMask(layerMask);
        glClear(GL_STENCIL_BUFFER_BIT);
        ++statistics.stencilClears.value;
        // Layer pass: only the fragment of the layer's group arriving at count n writes its
        // depth.
        drawLayer(product, counted, l, layerMask);
        // The result bits from this layer's up hold nothing phase 2 reads yet: this layer's
        // record pass and the later layers' write theirs afterwards, and the earlier groups'
        // come back from their copies; so they serve as parity bits too.
        GLuint spare = 0;
        for (unsigned int b = resultBit; b < stencilBits; ++b) spare |= bitMask(b);
        // Reset pass: counter and spare bits back to 0; the recorded bits stay.
        glStencilMask(layerMask | spare);
        glClear(GL_STENCIL_BUFFER_BIT);
        ++statistics.stencilClears.value;
        // Parity passes on the counter and spare bits: the layer goes to the far plane where
        // it fails. Pixels without a fragment of this layer keep an older depth; phase 2 draws
        // nothing there for this layer, so that does no harm.
        clipLayerByParity(product, counted, l, counterBits, layerMask, statistics, spare);
        // Record pass: the far quad passes GL_GREATER where the layer kept a depth nearer
        // than the far plane and sets the layer's bit there; elsewhere it clears the bit.
        const GLuint m = bitMask(resultBit);
        glStencilMask(m);
        glStencilFunc(GL_ALWAYS, static_cast<GLint>(m), m);
        glStencilOp(GL_ZERO, GL_ZERO, GL_REPLACE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        glDisable(GL_CULL_FACE);
        fillViewportFar();
      }
      ++resultBit;
      if (resultBit == stencilBits && l + 1 < layers) {
        // Out of result bits: keep them all in memory and start the group again.
        resultBit = counterBits;
        savedStencils.push_back(std::make_unique<StencilCopy>());
        ++statistics.stencilReads.value;
      }
    }

    if (merged) {
      // Restore pass: the earlier products' result replaces the last layer's depth.
      store.restore(false);
      ++statistics.depthWrites.value;
    } else {
      merged = true;
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      ++statistics.depthClears.value;
    }

    // Phase 2, last layer first, so the saved groups come back off the stack in order.
    for (unsigned int l = layers; l-- > 0;) {
      if (resultBit == counterBits) {
        assert(!savedStencils.empty() &&
               "renderImprovedLayeredGoldfeather: a group of result bits was not saved");
        savedStencils.back()->draw();
        savedStencils.pop_back();
        ++statistics.stencilWrites.value;
        resultBit = stencilBits;
      }
      --resultBit;
      // Counted as if drawn: a layer without a rectangle has no fragment to shade.
      ++statistics.stencilClears.value;
      const CsgWindowRect& within = counted.rects[l];
      if (within.empty()) {
        continue;
      }
      const CsgScissorScope scissor(within);
      glStencilMask(layerMask);
      glClear(GL_STENCIL_BUFFER_BIT);
      // Shading pass: the l-th fragment, only where layer l survived, lit and depth-tested.
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glEnable(GL_NORMALIZE);
      glEnable(GL_LIGHTING);
      // A result bit beyond the 32 a mask holds (possible only when the counter bits fill
      // the stencil buffer, and the image is wrong anyway) gives an empty key.
      const GLuint m = bitMask(resultBit);
      glCullFace(counted.layers[l].front ? GL_BACK : GL_FRONT);
      passNthFragment(counted.layers[l].n, layerMask, m, m);
      drawLayerItems(product, counted, l);
    }
    savedStencils.clear();
  }

  if (!layered.empty()) {
    std::string line = "Improved Layered: " + std::to_string(layered.size()) +
                       (layered.size() == 1 ? " product" : " products") +
                       " drawn with Layered; a primitive has more than " +
                       std::to_string(countLimit) + " faces over one pixel";
    if (layeredOverflow) {
      line += ", one more than " + std::to_string(layeredLimit) + ": its deeper faces are left out";
    }
    statistics.keepNotice(line);
    // Shading pass of those products: their faces at the result's depth.
    shadeProducts(layered, options);
  }

  // Single-primitive pass: shaded directly, depth-tested against the other products.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  drawSinglePrimitiveProducts(products);
}

}  // namespace

void renderImprovedLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                                      CsgStatistics& statistics) {
  runRenderPasses(drawImprovedLayeredGoldfeather,
                  csgCountFrontDepthComplexity | csgCountBackDepthComplexity |
                      csgCountDepthComplexity | csgCountStencilKBits | csgCountStencilClears |
                      csgCountStencilReads | csgCountStencilWrites | csgCountDepthReads |
                      csgCountDepthWrites | csgCountDepthClears,
                  products, options, statistics);
}
