// Layered Goldfeather: the candidate surfaces of a product extracted layer by layer, each
// layer kept where stencil parity puts it inside the product, merged by depth minimum.
//
// Passes per product of n items, with kA and kB the depth complexities of its intersected
// front faces and its subtracted back faces (summed over groups, below):
//   counting: two depth-complexity draws, each scissored to the bounds of its primitives'
//             window rectangles and reading back the stencil buffer there, with back faces
//             culled whatever options.cullFaces says, so that every product counts its
//             layers alike; the same read gives each layer's bounding rectangle and a
//             coarse map of where it lies. Where a count reaches the stencil's largest value less
//             one, the items are split in halves, recounted, and so on, each group then counted on
//             its own: one more draw and read per group, and a layer per face of each group;
//   layers:   kA + kB draws of the intersected or the subtracted primitives that reach the
//             layer, each scissored to the tiles of the coarse map where the layer has
//             fragments under it, two stencil clears each;
//   parity:   per layer one draw per item, scissored to the pixels it shares with the layer's
//             primitives that may overlap it in space (the product's overlap graph; an
//             intersected item also over its own), left out where there are none, in batches
//             of the stencil bits, each batch ending with one clip quad and one stencil clear;
//   merge:    per layer a depth save and a merge (not for the first layer of the call).
// Each layer's passes, saves and merges are scissored to its rectangle: the pixels where it
// has a fragment, within the rectangle its product's intersected primitives share. A layer
// that an intersected primitive misses cannot survive and draws nothing, though its clears,
// save and merge are counted. One stencil clear of the whole viewport starts the call.
// A single primitive of more than 254 faces over a pixel (with 8 bits) cannot be split: its
// deeper faces are left out, which the statistics keep as their notice once per selection.
// Then one depth-only draw of the single-primitive products and the shading pass; when every
// product holds a single primitive and culling is on, one lit pass of them does both. The cost
// follows the depth complexity and the area each layer covers rather than the number of
// primitives.
//
// The shading pass colours fragments at exactly the result's depth, so it relies on every
// merge giving back the saved depth bit for bit (see CsgZBufferStore).
//
// Coincident faces (docs/coincident-faces.md): the parity passes draw with GL_LEQUAL, each
// face pulled toward the viewer by the coincidence margin (toggleParity), so a face at the
// layer's depth counts as in front of it, whatever GL's rounding.
//
// Leaves the result's depth and shading and a cleared stencil buffer; all other state is
// restored.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "csg/render/CsgLayers.h"
#include "csg/render/CsgParity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgRenderFrame.h"
#include "csg/render/CsgShading.h"
#include "csg/render/CsgStencilBits.h"

namespace {

// The passes, run by runRenderPasses in the invisible-pass state, with stencilBits the parity
// batch size (one bit per tested primitive).
void drawLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                            CsgStatistics& statistics, CsgZBufferStore& store,
                            unsigned int stencilBits) {
  // A layer's faces are counted in the whole stencil buffer.
  const unsigned int countLimit = layerCountLimit(stencilBits);

  // The counting passes and the layers touch the stencil buffer only inside their
  // rectangles and leave it clear there; this clear leaves it clear everywhere else.
  glClear(GL_STENCIL_BUFFER_BIT);

  CsgLayerMerge merge(store, statistics);
  for (const CsgProduct& product : products) {
    if (product.items.size() < 2) {
      continue;
    }
    // Counting passes, with back faces culled as the layers are drawn: every product is
    // counted alike, whatever culling the caller or an earlier product's passes left. Groups
    // of items are counted apart where one count would saturate.
    const CsgProductLayers layers =
        countProductLayers(product, itemRects(product), countLimit, countLimit);
    if (layers.overflow) {
      // One primitive alone is deeper than a count can hold; no count in these bits can pick
      // out its deeper faces.
      statistics.keepNotice("Layered: a primitive has more than " + std::to_string(countLimit) +
                            " faces over one pixel; its deeper faces are left out");
    }
    addLayerCounts(layers, statistics);
    drawMergedLayers(product, layers, stencilBits, statistics, merge);
  }

  // Single-primitive pass and shading pass (one lit pass when there is nothing else).
  shadeWithSinglePrimitiveProducts(products, options);
}

}  // namespace

void renderLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                              CsgStatistics& statistics) {
  runRenderPasses(drawLayeredGoldfeather,
                  csgCountFrontDepthComplexity | csgCountBackDepthComplexity |
                      csgCountDepthComplexity | csgCountStencilClears | csgCountDepthReads |
                      csgCountDepthWrites,
                  products, options, statistics);
}
