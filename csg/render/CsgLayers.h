// A product's depth layers for the layered renderers: counted, extracted and merged.
#ifndef TARNEL_CSG_RENDER_CSGLAYERS_H
#define TARNEL_CSG_RENDER_CSGLAYERS_H

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgWindowRect.h"
#include "toolkit/shapes/VekShape.h"

class CsgZBufferStore;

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

// One layer of a product as the layered renderers extract it: the n-th front face (front)
// or the n-th back face of the primitives of one group of the product's items.
struct CsgLayer {
  bool front = true;
  unsigned int n = 0;
  std::size_t group = 0;
};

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
  // One per layer, one per item: the part of the item's window rectangle within the layer's
  // rectangle that holds every pixel where the layer has a fragment (to the coarse map's
  // tiles), or an empty one where there is none, so that outside it the item's draws change
  // nothing the layer keeps.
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
// Adds the layers to the depth-complexity counts: kA to the front, kB to the back, and all
// of them to the total.
void addLayerCounts(const CsgProductLayers& layers, CsgStatistics& statistics);
// The passes of Layered Goldfeather for one product whose layers were counted in all the
// stencil bits: per layer, the layer pass, the parity passes in batches of stencilBits, each
// layer merged into the result by merge. Expects the invisible-pass state, a stencil write mask
// of all bits and the stencil buffer clear; leaves it clear. The product's colour is left to
// shadeProducts.
void drawMergedLayers(const CsgProduct& product, const CsgProductLayers& layers,
                      unsigned int stencilBits, CsgStatistics& statistics, CsgLayerMerge& merge);
// Layer pass of the layered renderers for layer l of the product, scissored to the layer's
// rectangle by the caller: draws the layer's faces of its group. Every fragment increments
// its pixel's count in the stencil bits of mask, and only the one arriving at count n writes
// its depth, with GL_ALWAYS; pixels with fewer fragments keep their depth. Leaves the state
// it sets for the parity passes that follow (depth writes, culling and the stencil test on).
void drawLayer(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
               GLuint mask);
// Draws the primitives of layer l's group in product order, each scissored to its rectangle
// for the layer, under the caller's state; leaves the scissor box at the layer's rectangle.
// A primitive is drawn wherever the layer may have a fragment under it, so every fragment of
// the layer keeps its place in its pixel's count; one whose rectangle is empty is left out.
void drawLayerItems(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l);
// Parity passes of layer l over every item, the layer's own included, with GL_LEQUAL, in
// batches of batchBits bits (all in one with 0), each batch ending with a clip quad under
// clipMask and a stencil clear, counted in stencilClears. The caller has scissored to the
// layer's rectangle. An item is drawn only over the pixels it shares with the primitives of
// the layer's group that may overlap it in space (the product's overlap graph): elsewhere its
// bit, left 0, says what its draw would. Subtracted items drawn over rectangles that share no
// pixel share a bit, so a batch holds more items than bits; stencilClears still counts one
// clear per batchBits items tested. The stencil bits of spareBits (above the low batchBits)
// serve as further parity bits: the clip quads test them too, and each batch's clear, under
// the write mask clipMask | spareBits (left so), resets them to 0 within the layer's
// rectangle.
void clipLayerByParity(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
                       unsigned int batchBits, GLuint clipMask, CsgStatistics& statistics,
                       GLuint spareBits = 0);

#endif
