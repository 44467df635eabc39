// Stencil parity: whether the stored surface lies inside a shape, and clipping by it.
#include "csg/render/CsgParity.h"

#include "csg/render/CsgStencilBits.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"

namespace {

// Parity pass state: each face in front of the stored depth (by depthFunc) inverts the
// stencil bits open for writing, front and back faces alike, so an odd count (bit 1) means
// the stored point is inside the shape. No colour or depth is written.
void setParityState(GLenum depthFunc) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, kAllStencilBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthFunc);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

// Clip pass state: the stencil test passes where the bits under stencilMask differ from mask,
// and there depth is written under GL_ALWAYS; the stencil buffer is not written.
void setClipState(std::uint32_t mask, GLuint stencilMask) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(mask), stencilMask);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glStencilMask(0);
  glDepthMask(GL_TRUE);
}

}  // namespace

void pullTowardViewer() {
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-kCoincidentSlope, -kCoincidentUnits);
}

void toggleParity(VekShape& shape, unsigned int bit, GLenum depthFunc) {
  CsgParityPasses(depthFunc).toggle(shape, bit);
}

CsgParityPasses::CsgParityPasses(GLenum depthFunc)
    : scope_(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
             GL_POLYGON_BIT) {
  setParityState(depthFunc);
  pullTowardViewer();
}

void CsgParityPasses::toggle(VekShape& shape, unsigned int bit) {
  glStencilMask(bitMask(bit));
  shape.draw();
}

void expectInside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc) {
  toggleParity(shape, bit, depthFunc);
  mask |= bitMask(bit);
}

void expectOutside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc) {
  toggleParity(shape, bit, depthFunc);
  mask &= ~bitMask(bit);
}

void clipToParity(std::uint32_t mask, GLuint stencilMask) {
  const VekAttribScope scope(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clip pass: pixels whose parity bits differ from the expected mask get far depth.
  setClipState(mask, stencilMask);
  fillViewportFar();
}

void clipRectsToParity(std::uint32_t mask, const std::vector<CsgWindowRect>& rects) {
  const VekAttribScope scope(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clip pass: pixels of the rectangles whose parity bits differ from the mask get far depth;
  // every pixel's stencil goes to 0 whether it passes or fails. The rectangles are disjoint,
  // so no pixel is tested after its reset.
  setClipState(mask, kAllStencilBits);
  glStencilMask(kAllStencilBits);
  glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
  // Exactly the far plane, also inside a run of parity passes, which pull faces nearer.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_LIGHTING);
  // One unit per pixel from the viewport's corner; eye depth -1 is window depth 1.
  const VekViewport viewport(true);
  const VekOrthoScope ortho(0, viewport.width, 0, viewport.height, 0, 1);
  glBegin(GL_QUADS);
  for (const CsgWindowRect& rect : rects) {
    const GLint left = rect.x - viewport.x;
    const GLint bottom = rect.y - viewport.y;
    glVertex3i(left, bottom, -1);
    glVertex3i(left + rect.width, bottom, -1);
    glVertex3i(left + rect.width, bottom + rect.height, -1);
    glVertex3i(left, bottom + rect.height, -1);
  }
  glEnd();
}

void clipProductByParity(const std::vector<CsgProductItem>& items, std::size_t skip,
                         unsigned int batchBits, GLenum depthFunc, GLuint clipMask,
                         CsgStatistics& statistics, const std::vector<CsgWindowRect>& itemRects,
                         const CsgWindowRect& within) {
  statistics.stencilClears.active = true;
  std::size_t k = 0;
  while (k < items.size()) {
    unsigned int bit = 0;
    std::uint32_t mask = 0;
    bool drawn = false;
    for (; k < items.size(); ++k) {
      const CsgProductItem& item = items[k];
      if (k != skip && item.primitive) {
        // Parity pass: bit `bit` says whether the stored surface is inside this primitive.
        const bool seen = itemRects.empty() || !intersect(itemRects[k], within).empty();
        if (item.intersected) {
          mask |= bitMask(bit);
        } else {
          mask &= ~bitMask(bit);
        }
        if (seen) toggleParity(*item.primitive, bit, depthFunc);
        drawn = drawn || seen;
        ++bit;
        if (bit == batchBits) {
          ++k;
          break;
        }
      }
    }
    if (bit != 0) {
      // A batch that drew nothing and expects every bit clear leaves its bits 0, which
      // clip no pixel: its clip and its clear change nothing, and the clear is counted.
      if (drawn || mask != 0) {
        clipToParity(mask, clipMask);
        // Reset pass: the batch's parity bits go back to 0 for the next batch.
        glClear(GL_STENCIL_BUFFER_BIT);
      }
      ++statistics.stencilClears.value;
    }
  }
}

std::vector<CsgWindowRect> itemRects(const CsgProduct& product) {
  std::vector<CsgWindowRect> rects;
  rects.reserve(product.items.size());
  for (const CsgProductItem& item : product.items) {
    rects.push_back(item.primitive ? windowRect(*item.primitive) : viewportRect());
  }
  return rects;
}

std::size_t primitiveCount(const std::vector<CsgProductItem>& items) {
  std::size_t count = 0;
  for (const CsgProductItem& item : items) {
    if (item.primitive) ++count;
  }
  return count;
}

std::size_t parityBatches(std::size_t tested, unsigned int batchBits) {
  if (tested == 0) return 0;
  return batchBits == 0 ? 1 : (tested + batchBits - 1) / batchBits;
}
