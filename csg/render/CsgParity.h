// Stencil parity: whether the stored surface lies inside a shape, and clipping by it.
#ifndef TARNEL_CSG_RENDER_CSGPARITY_H
#define TARNEL_CSG_RENDER_CSGPARITY_H

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgWindowRect.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/shapes/VekShape.h"

// Faces that coincide. Two faces meant to lie in one plane reach the depth buffer a few
// steps apart, in either order, unless they are drawn from the same vertices with the same
// transformation; a steep face's rounding grows with its slope. Every pass that decides on
// which side of the stored surface a face lies draws the face pulled toward the viewer by
// kCoincidentSlope times its depth slope plus kCoincidentUnits depth steps, so that a face
// within that margin of the stored depth counts as lying at it, whatever the rounding: in
// front under GL_LEQUAL or GL_LESS, not behind under GL_GREATER.
constexpr GLfloat kCoincidentSlope = 1.0f / 512.0f;
constexpr GLfloat kCoincidentUnits = 4.0f;
// Turns the pull on for filled faces (GL_POLYGON_OFFSET_FILL and glPolygonOffset); the
// caller's attribute scope (GL_POLYGON_BIT) puts it back.
void pullTowardViewer();

// Flips stencil bit `bit` for every face of the shape, front or back, that passes
// depthFunc against the stored depth, each face pulled toward the viewer by the
// coincidence margin; for a closed shape the bit then says whether the stored surface lies
// inside it. Under GL_LEQUAL a face that coincides with the stored surface counts as in
// front of it: the surface lies inside a shape whose front face it is on, and outside one
// whose back face it is on. No colour or depth is written; state is restored. A bit beyond
// the 32 a mask holds touches no stencil bit.
void toggleParity(VekShape& shape, unsigned int bit, GLenum depthFunc);
// A run of parity passes under one set-up: toggle does what toggleParity does, without
// setting up and restoring the state around every draw (which makes the driver validate its
// whole state again each time). The scissor box stays the caller's to set between draws;
// the state is restored when the scope ends.
class CsgParityPasses {
 public:
  explicit CsgParityPasses(GLenum depthFunc);
  CsgParityPasses(const CsgParityPasses&) = delete;
  CsgParityPasses& operator=(const CsgParityPasses&) = delete;
  void toggle(VekShape& shape, unsigned int bit);

 private:
  VekAttribScope scope_;
};
// toggleParity, then the expected-parity mask records that the surface must lie inside
// (bit set) or outside (bit clear) the shape.
void expectInside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc);
void expectOutside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc);
// Sets the depth of every pixel whose stencil bits under stencilMask differ from mask to
// the far plane; the others keep theirs. Colour writes are the caller's; the rest of the
// state is restored.
void clipToParity(std::uint32_t mask, GLuint stencilMask);
// The same over pairwise disjoint window rectangles only, by all the stencil bits, with one
// quad per rectangle covering exactly its pixels, which also sets every stencil bit of those
// pixels back to 0 (as a stencil clear of the rectangles would); pixels outside them are
// untouched.
void clipRectsToParity(std::uint32_t mask, const std::vector<CsgWindowRect>& rects);

// One parity batch run over a product: every item but `skip` (pass items.size() to test
// all) is tested on the next stencil bit, expected inside when intersected and outside
// when subtracted. A batch ends when batchBits bits are used or after the last item, if
// any bit was used: clipToParity(mask, clipMask), then a stencil clear under the caller's
// stencil write mask, counted in stencilClears. With batchBits 0 the only batch ends
// after the last item.
//
// With itemRects (one window rectangle per item, as windowRect gives) the caller has
// scissored the passes to `within`: an item whose rectangle misses it has no fragment there
// and cannot flip its bit, so its draw is left out. Its bit and its place in the batches
// stay, and so do the clip quads and clears, except in a batch that drew nothing and
// expects every bit clear (subtracted items only): it would clip no pixel, so its clip
// quad and clear are left out, the clear still counted.
void clipProductByParity(const std::vector<CsgProductItem>& items, std::size_t skip,
                         unsigned int batchBits, GLenum depthFunc, GLuint clipMask,
                         CsgStatistics& statistics,
                         const std::vector<CsgWindowRect>& itemRects = {},
                         const CsgWindowRect& within = {});
// The window rectangle of every item's primitive (the viewport for an item without one).
std::vector<CsgWindowRect> itemRects(const CsgProduct& product);
// The number of parity batches that test `tested` items, batchBits to a batch (all in one with
// batchBits 0): as many as clipProductByParity runs.
std::size_t parityBatches(std::size_t tested, unsigned int batchBits);
// The number of items with a primitive: those a parity run over all the items tests.
std::size_t primitiveCount(const std::vector<CsgProductItem>& items);

#endif
