// Goldfeather: one candidate pass per primitive, kept where stencil parity puts it inside the
// product, merged by depth minimum.
//
// Passes per primitive of a product of n items (for each of its `convexity` layers):
//   candidate: one draw of the primitive, front faces if intersected, back if subtracted;
//   parity:    up to n - 1 draws (of the primitives whose window rectangles meet the
//              candidate's), in batches of the stencil bits, each batch ending with one
//              clip quad and one stencil clear;
//   merge:     a depth save before and a merge after (not for the first candidate of the
//              call), each a read or draw of depth pixels.
// All of these are scissored to the window rectangle of the candidate's bounding box within
// that of the product, so their pixel work follows the candidate's screen area.
// Then one depth-only draw of the single-primitive products and the shading pass.
//
// The shading pass colours fragments at exactly the result's depth, so it relies on every
// merge giving back the saved depth bit for bit (see CsgZBufferStore).
//
// Leaves the result's depth and shading and a cleared stencil buffer; all other state is
// restored.
#include <GL/gl.h>

#include <vector>

#include "csg/render/CsgRender.h"
#include "csg/render/CsgStencil.h"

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

// The passes, run by runRenderPasses with the attributes pushed and the store made.
void drawGoldfeather(const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics, CsgZBufferStore& store) {
  if (options.msDriver) {
    touchMatrixStacks();
  }
  // The parity batch size: one bit per tested primitive.
  const unsigned int stencilBits = stencilBitCount();

  // Invisible passes: depth and stencil only. The depth function GL_ALWAYS is set once:
  // later candidates are drawn under the GL_LESS that each merge leaves, which gives the
  // same result, as a candidate hidden behind the saved result cannot win.
  beginInvisiblePasses(options);
  // Every stencil clear resets all bits.
  glStencilMask(~0u);

  CsgLayerMerge merge(store, statistics);
  for (const CsgProduct& product : products) {
    if (product.items.size() < 2) {
      continue;
    }
    // Every point of the product lies inside each intersected primitive, so no candidate
    // survives outside this rectangle.
    const CsgWindowRect inside = productRect(product);
    const std::vector<CsgWindowRect> rects = itemRects(product);
    for (std::size_t i = 0; i < product.items.size(); ++i) {
      const CsgProductItem& item = product.items[i];
      const unsigned int convexity = item.primitive ? item.primitive->convexity() : 0;
      // Only pixels under the candidate inside the product can change: elsewhere the depth
      // buffer keeps the saved result (or the clear), which the merge would keep either way.
      // So the candidate's passes, its save and its merge are limited to this rectangle.
      const CsgWindowRect rect = intersect(rects[i], inside);
      for (unsigned int j = 0; j < convexity; ++j) {
        const CsgScissorScope scissor(rect);
        merge.begin(rect);
        if (convexity == 1) {
          // Candidate pass: the primitive's one surface per pixel into depth.
          glDisable(GL_STENCIL_TEST);
          drawCandidate(item);
        } else {
          // Candidate pass: only the j-th fragment per pixel (stencil count == j) is written.
          passNthFragment(j, ~0u);
          drawCandidate(item);
          // Reset pass: counts back to 0 for the parity bits.
          glClear(GL_STENCIL_BUFFER_BIT);
          ++statistics.stencilClears.value;
        }
        // Parity passes: the candidate survives inside every other intersected and outside
        // every other subtracted primitive; elsewhere it goes to the far plane. Primitives
        // whose rectangles miss the candidate's flip no bit under it and are not drawn.
        clipProductByParity(product.items, i, stencilBits, GL_LESS, ~0u, statistics, rects, rect);
        merge.end();
      }
    }
  }

  // Single-primitive pass: their front faces, depth only.
  drawSinglePrimitiveProducts(products);

  shadeProducts(products, options);
}

}  // namespace

void renderGoldfeather(const CsgProducts& products, const CsgOptions& options,
                       CsgStatistics& statistics) {
  statistics.stencilClears.active = true;
  statistics.depthReads.active = true;
  statistics.depthWrites.active = true;
  runRenderPasses(drawGoldfeather, products, options, statistics);
}
