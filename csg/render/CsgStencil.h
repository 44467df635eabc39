// Stencil and depth passes the CSG renderers share: depth complexity, parity tests and
// clipping, the final shading pass, and the depth-complexity display.
#ifndef TARNEL_CSG_RENDER_CSGSTENCIL_H
#define TARNEL_CSG_RENDER_CSGSTENCIL_H

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"
#include "csg/render/CsgWindowRect.h"
#include "toolkit/shapes/VekShape.h"

// Number of pixels of the current viewport per stencil value.
using CsgStencilHistogram = std::array<std::uint32_t, 256>;

class CsgZBufferStore;
class VekShapes;

// The passes of one renderer, given the depth store of the call.
using CsgRenderPasses = void (*)(const CsgProducts& products, const CsgOptions& options,
                                 CsgStatistics& statistics, CsgZBufferStore& store);

// The frame of a renderer's call: pushes the attribute groups the renderers change (colour,
// enables, viewport, depth, polygon, stencil, current colour and raster position) and the
// pixel store modes, makes the depth store (in copy mode only where storeCopies allows it;
// a copying store halves the viewport), runs the passes unless the viewport is left without pixels,
// pops, waits for GL to finish and adds the elapsed milliseconds to drawTime (marked active).
void runRenderPasses(CsgRenderPasses passes, const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics);

// Merges candidate layers into the result by depth minimum. The first layer of a renderer's
// call becomes the result as drawn; every later one is drawn over a saved copy of the
// result and merged with it (GL_LESS), one depth read and one depth write.
class CsgLayerMerge {
 public:
  // haveResult: the depth buffer holds an earlier result already, so even the first layer
  // is merged with it.
  CsgLayerMerge(CsgZBufferStore& store, CsgStatistics& statistics, bool haveResult = false)
      : store_(store), statistics_(statistics), haveResult_(haveResult) {}
  // Before a layer is drawn: saves the result under rect, if there is one. The layer and
  // its clipping must leave every pixel outside rect as it was.
  void begin(const CsgWindowRect& rect);
  // After the layer was clipped: merges it with the saved result, if one was saved.
  void end();

 private:
  CsgZBufferStore& store_;
  CsgStatistics& statistics_;
  CsgWindowRect rect_;
  bool haveResult_;
};

// State of the invisible passes: colour writes off, no normalising, lighting kept on only
// when options.nvidiaHardware asks for it, depth function GL_ALWAYS, depth writes on.
void beginInvisiblePasses(const CsgOptions& options);

// Depth pass of the products of a single primitive: their front faces under GL_LESS with
// depth writes on and the stencil test off. Colour writes and lighting are the caller's.
void drawSinglePrimitiveProducts(const CsgProducts& products);

// GL_STENCIL_BITS of the current context (0 when it has no stencil buffer).
unsigned int stencilBitCount();
// Whether the current viewport covers at least one pixel. The renderers draw nothing into
// an empty one: their full-viewport quads would need an empty (invalid) projection.
bool viewportHasPixels();

// Stencil bit `bit` as a mask; 0 for a bit beyond the 32 a mask holds, which no stencil
// buffer has either.
GLuint bitMask(unsigned int bit);

// Fragment-count state: with the stencil test on, every fragment increments the stencil
// bits of countMask at its pixel, whatever its depth test, and only the one arriving while
// they hold n, and while the bits of keyMask hold key, passes: the n-th fragment (from 0,
// in drawing order) of each pixel so marked.
void passNthFragment(unsigned int n, GLuint countMask, GLuint keyMask = 0, GLuint key = 0);

// One layer of a product as the layered renderers extract it: the n-th front face (front)
// or the n-th back face of the primitives of one group of the product's items.
struct CsgLayer {
  bool front = true;
  unsigned int n = 0;
  std::size_t group = 0;
};

// Layer pass of the layered renderers: draws the layer's faces of the shape, the layer's
// group. Every fragment increments its pixel's count in the stencil bits of mask, and only
// the one arriving at count layer.n writes its depth, with GL_ALWAYS; pixels with fewer
// fragments keep their depth. Leaves the state it sets for the parity passes that follow
// (depth writes, culling and the stencil test on).
void drawLayer(const CsgLayer& layer, VekShape& shape, GLuint mask);

// The layers of a product as the layered renderers extract them. A stencil count holds only
// so many faces over a pixel, so the intersected items and the subtracted items are split
// into groups (runs of items in product order) whose counts each fit; every face of every
// primitive is then the n-th face of exactly one group, and the layers of all the groups
// together are every candidate surface of the product. The front-face layers of the
// intersected groups come first, then the back-face layers of the subtracted ones.
struct CsgProductLayers {
  // Front-face and back-face layers in all.
  unsigned int kA = 0;
  unsigned int kB = 0;
  // The largest count of one group: a layer's n is below it.
  unsigned int most = 0;
  // The item indices of each group.
  std::vector<std::vector<std::size_t>> groups;
  // Set when a group of one primitive has more faces over a pixel than the count allowed:
  // its layers beyond that are missing.
  bool overflow = false;
  std::vector<CsgLayer> layers;
  // One per layer: holds every pixel where the layer has a fragment and the product has a
  // point (the product's rectangle); outside it the layer's passes change nothing. Empty
  // when no pixel of the layer can survive: an intersected primitive misses it.
  std::vector<CsgWindowRect> rects;
  // One per layer, one per item: the item's window rectangle, or an empty one where the
  // item has no pixel near the layer's fragments, so that its parity draw flips no bit
  // where the layer has a fragment.
  std::vector<std::vector<CsgWindowRect>> itemRects;
  // Every pixel the counting passes left a count in.
  CsgWindowRect counted;
  // The bounds of all the layers' rectangles.
  CsgWindowRect layered;
};
// The largest count a group may have when layers are counted in `bits` stencil bits: one
// below the value where a count saturates, so that every count read is exact.
unsigned int layerCountLimit(unsigned int bits);
// Counts the layers of the product, given its items' window rectangles (as itemRects gives
// them), in groups whose counts are at most limit: the intersected and the subtracted items
// each start as one group, and a group whose count passes the limit is halved and each half
// counted again, held to splitLimit (at most limit) from then on. kA and kB are the most faces that
// one pixel sees with back faces culled, as the layers are drawn, whatever culling the caller had
// (so the counts depend neither on options.cullFaces nor on what an earlier pass left); a closed
// shape has as many back faces as front faces over every pixel, so the count holds for the
// back-face layers too. Each count pass and its stencil read are limited to the bounds of its
// items' rectangles; the stencil buffer outside them keeps what it held, inside them the counts of
// the last group counted. Leaves back faces culled.
CsgProductLayers countProductLayers(const CsgProduct& product,
                                    const std::vector<CsgWindowRect>& itemRects, unsigned int limit,
                                    unsigned int splitLimit);
// Says once per selection, on the error stream and as the statistics' notice, that line; a
// notice kept already since the last reset keeps it quiet.
void sayNoticeOnce(CsgStatistics& statistics, const std::string& line);
// The passes of Layered Goldfeather for one product whose layers were counted in all the
// stencil bits: per layer, the layer pass, the parity passes in batches of stencilBits, each
// layer merged into the result by merge. Expects the invisible-pass state, a stencil write mask
// of all bits and the stencil buffer clear; leaves it clear. The product's colour is left to
// shadeProducts.
void drawMergedLayers(const CsgProduct& product, const CsgProductLayers& layers,
                      unsigned int stencilBits, CsgStatistics& statistics, CsgLayerMerge& merge);
// The primitives that layer l needs drawn, in product order: those of its group. Left out
// are those whose rectangle for the layer is empty: they add fragments only where the layer
// has none, so every fragment of the layer keeps its place in its pixel's count.
void layerPrimitives(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
                     VekShapes& shapes);
// The number of batches clipProductByParity runs over the items.
std::size_t parityBatchCount(const std::vector<CsgProductItem>& items, std::size_t skip,
                             unsigned int batchBits);

// Leaves in the stencil buffer, per pixel, the number of fragments the shape produces
// there, saturating at the largest stencil value. Depth and colour are not written. The
// caller's culling decides whether back faces count. Restores all state but the stencil
// buffer's contents.
void countDepthComplexity(VekShape& shape);
// Reads the stencil buffer of the current viewport into the histogram; returns the number
// of pixels read. Leaves the pack alignment at 1. Without a stencil buffer every pixel
// counts as 0.
std::size_t stencilHistogram(CsgStencilHistogram& histogram);
// The same for a window rectangle inside the viewport.
std::size_t stencilHistogram(CsgStencilHistogram& histogram, const CsgWindowRect& rect);
// countDepthComplexity, then the largest count over the viewport (0 when nothing covers it).
std::uint8_t maxDepthComplexity(VekShape& shape);
// The same with the count pass and the read limited to a window rectangle inside the viewport
// that holds every pixel the shape draws; the stencil buffer outside it is left as it was.
std::uint8_t maxDepthComplexity(VekShape& shape, const CsgWindowRect& rect);

// The depth complexity of the primitives of the items the indices pick (indices beyond the
// items are passed over): culling follows options.cullFaces (and stays so, culling the
// caller's glCullFace face), and without culling, where both faces count, half the
// measured count is the estimate of front surfaces. The count pass and its read stay within
// the primitives' window rectangles.
unsigned int estimateDepthComplexity(const std::vector<CsgProductItem>& items,
                                     const std::vector<unsigned int>& indices,
                                     const CsgOptions& options);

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
// toggleParity, then the expected-parity mask records that the surface must lie inside
// (bit set) or outside (bit clear) the shape.
void expectInside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc);
void expectOutside(VekShape& shape, unsigned int bit, std::uint32_t& mask, GLenum depthFunc);
// Sets the depth of every pixel whose stencil bits under stencilMask differ from mask to
// the far plane; the others keep theirs. Colour writes are the caller's; the rest of the
// state is restored.
void clipToParity(std::uint32_t mask, GLuint stencilMask);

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

// Colours every pixel whose depth equals the stored depth with the primitive that made
// it: front faces of intersected primitives, back faces of subtracted ones. Lit, colour
// writes on; culling follows options.cullFaces. Restores the state it changes.
void shadeProducts(const CsgProducts& products, const CsgOptions& options);

// Pushes, loads and pops both matrix stacks, which some drivers need before stencil work.
// The matrices are unchanged; the matrix mode is left at GL_MODELVIEW.
void touchMatrixStacks();

// The "Depth Complexity" display: paints each pixel by the number of the shape's fragments
// that cover it, one colour per count from 1 to 14 and one colour for every count of 15
// and more; uncovered pixels keep their colour. The stencil buffer keeps the counts and the
// current colour is the last band's; the rest of the state is restored. Returns the
// largest count.
unsigned int drawDepthComplexity(VekShape& shape);

// The colour the display gives a count from 1 to 15 (15 standing for 15 and more).
const VekColor& depthComplexityColor(unsigned int count);

#endif
