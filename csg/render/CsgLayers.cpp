// A product's depth layers for the layered renderers: counted, extracted and merged.
#include "csg/render/CsgLayers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgParity.h"
#include "csg/render/CsgStencilBits.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/shapes/VekShapes.h"

void CsgLayerMerge::begin(const CsgWindowRect& rect) {
  rect_ = rect;
  if (haveResult_) {
    store_.save(rect_);
    ++statistics_.depthReads.value;
  }
}

void CsgLayerMerge::end() {
  if (haveResult_) {
    // Merge pass: the nearer of the saved result and the surviving layer.
    store_.restore(true, rect_);
    ++statistics_.depthWrites.value;
  }
  haveResult_ = true;
}

void drawLayer(const CsgLayer& layer, VekShape& shape, GLuint mask) {
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(layer.front ? GL_BACK : GL_FRONT);
  passNthFragment(layer.n, mask);
  shape.draw();
}

namespace {

// Side of the square tiles that keep the largest count of their pixels.
constexpr GLint countTile = 16;

// The counts of one counted rectangle, coarsely: the largest count in each tile.
struct CsgCountTiles {
  CsgWindowRect within;
  GLint columns = 0;
  std::vector<unsigned char> most;

  // Whether rect holds a tile with a count above c: false proves that no pixel of rect has
  // one.
  bool above(const CsgWindowRect& rect, unsigned int c) const {
    const CsgWindowRect r = intersect(rect, within);
    if (r.empty()) return false;
    const GLint x0 = (r.x - within.x) / countTile;
    const GLint x1 = (r.x + r.width - 1 - within.x) / countTile;
    const GLint y0 = (r.y - within.y) / countTile;
    const GLint y1 = (r.y + r.height - 1 - within.y) / countTile;
    for (GLint y = y0; y <= y1; ++y) {
      for (GLint x = x0; x <= x1; ++x) {
        if (most[static_cast<std::size_t>(y * columns + x)] > c) return true;
      }
    }
    return false;
  }
};

// The number of layers drawLayer finds in the shape, counted with back faces culled inside
// `within`, which holds every pixel the shape can draw. From the same stencil read,
// rects[c] for every c below the count bounds the pixels with more than c faces (where
// layer c has a fragment), and tiles keeps the counts coarsely.
unsigned int layerCount(VekShape& shape, const CsgWindowRect& within,
                        std::vector<CsgWindowRect>& rects, CsgCountTiles& tiles) {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  rects.clear();
  tiles.within = within;
  tiles.columns = (within.width + countTile - 1) / countTile;
  const GLint rows = (within.height + countTile - 1) / countTile;
  tiles.most.assign(within.empty() ? 0 : static_cast<std::size_t>(tiles.columns * rows), 0);
  if (within.empty()) {
    // The shape draws no pixel of the viewport: no layer.
    return 0;
  }
  {
    const CsgScissorScope scissor(within);
    countDepthComplexity(shape);
  }
  if (stencilBitCount() == 0) {
    // Reading a stencil buffer that does not exist is a GL error; every count is 0.
    return 0;
  }
  std::vector<unsigned char> bytes;
  readStencil(within, bytes);
  // The bounds of the pixels of each count, rows bottom to top, in one pass.
  std::array<GLint, 256> left;
  std::array<GLint, 256> right;
  std::array<GLint, 256> bottom;
  std::array<GLint, 256> top;
  left.fill(within.width);
  right.fill(-1);
  bottom.fill(within.height);
  top.fill(-1);
  unsigned int most = 0;
  const unsigned char* value = bytes.data();
  for (GLint y = 0; y < within.height; ++y) {
    unsigned char* tileRow =
        tiles.most.data() + static_cast<std::size_t>(y / countTile) * tiles.columns;
    for (GLint x = 0; x < within.width; ++x, ++value) {
      const unsigned int c = *value;
      if (c == 0) continue;
      left[c] = std::min(left[c], x);
      right[c] = std::max(right[c], x);
      bottom[c] = std::min(bottom[c], y);
      top[c] = std::max(top[c], y);
      most = std::max(most, c);
      unsigned char& tile = tileRow[x / countTile];
      tile = std::max(tile, *value);
    }
  }
  // Layer c covers the pixels of every count above c: the bounds of those counts, from the
  // deepest layer up.
  rects.resize(most);
  GLint x0 = within.width;
  GLint x1 = -1;
  GLint y0 = within.height;
  GLint y1 = -1;
  for (unsigned int c = most; c-- > 0;) {
    x0 = std::min(x0, left[c + 1]);
    x1 = std::max(x1, right[c + 1]);
    y0 = std::min(y0, bottom[c + 1]);
    y1 = std::max(y1, top[c + 1]);
    rects[c] = {within.x + x0, within.y + y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  return most;
}

}  // namespace

unsigned int layerCountLimit(unsigned int bits) {
  // The largest value of `bits` stencil bits, where counting stops; a read of it may stand
  // for more faces.
  const unsigned int saturated = bits >= 8 ? 255u : (1u << bits) - 1u;
  return saturated > 0 ? saturated - 1 : 0;
}

namespace {

// A group of a product's items with the counts of its layers.
struct CsgCountedGroup {
  std::vector<std::size_t> items;
  unsigned int count = 0;
  std::vector<CsgWindowRect> rects;
  CsgCountTiles tiles;
};

// Counts the group's layers within the bounds of its items' rectangles and adds it to
// counted; a group of several items whose count passes the limit is halved and each half
// counted in turn, the first half first, against splitLimit.
void countGroup(const CsgProduct& product, const std::vector<CsgWindowRect>& itemRects,
                std::vector<std::size_t> items, unsigned int limit, unsigned int splitLimit,
                std::vector<CsgCountedGroup>& counted, bool& overflow, CsgWindowRect& drawn) {
  CsgCountedGroup group;
  VekShapes shapes;
  CsgWindowRect within;
  for (const std::size_t k : items) {
    shapes.push_back(product.items[k].primitive);
    within = bound(within, itemRects[k]);
  }
  drawn = bound(drawn, within);
  group.count = layerCount(shapes, within, group.rects, group.tiles);
  if (group.count > limit && items.size() > 1) {
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
    std::vector<std::size_t> second(middle, items.end());
    items.erase(middle, items.end());
    countGroup(product, itemRects, std::move(items), splitLimit, splitLimit, counted, overflow,
               drawn);
    countGroup(product, itemRects, std::move(second), splitLimit, splitLimit, counted, overflow,
               drawn);
    return;
  }
  overflow = overflow || group.count > limit;
  group.items = std::move(items);
  counted.push_back(std::move(group));
}

}  // namespace

CsgProductLayers countProductLayers(const CsgProduct& product,
                                    const std::vector<CsgWindowRect>& itemRects, unsigned int limit,
                                    unsigned int splitLimit) {
  CsgProductLayers layers;
  std::vector<std::size_t> intersectedItems;
  std::vector<std::size_t> subtractedItems;
  for (std::size_t k = 0; k < product.items.size(); ++k) {
    (product.items[k].intersected ? intersectedItems : subtractedItems).push_back(k);
  }
  std::vector<CsgCountedGroup> groups;
  if (!intersectedItems.empty()) {
    countGroup(product, itemRects, std::move(intersectedItems), limit, splitLimit, groups,
               layers.overflow, layers.counted);
  }
  const std::size_t frontGroups = groups.size();
  if (!subtractedItems.empty()) {
    countGroup(product, itemRects, std::move(subtractedItems), limit, splitLimit, groups,
               layers.overflow, layers.counted);
  }
  // Every point of the product lies inside each intersected primitive.
  CsgWindowRect inside = viewportRect();
  for (std::size_t k = 0; k < product.items.size(); ++k) {
    if (product.items[k].intersected && product.items[k].primitive) {
      inside = intersect(inside, itemRects[k]);
    }
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const CsgCountedGroup& group = groups[g];
    const bool front = g < frontGroups;
    (front ? layers.kA : layers.kB) += group.count;
    layers.most = std::max(layers.most, group.count);
    layers.groups.push_back(group.items);
    for (unsigned int c = 0; c < group.count; ++c) {
      layers.layers.push_back({front, c, g});
      CsgWindowRect rect = intersect(group.rects[c], inside);
      std::vector<CsgWindowRect> near = itemRects;
      for (std::size_t k = 0; k < product.items.size() && !rect.empty(); ++k) {
        CsgWindowRect& itemRect = near[k];
        if (group.tiles.above(intersect(itemRect, rect), c)) continue;
        // No fragment of the layer lies under the item: its parity bit stays 0 wherever the
        // layer has one, so an intersected item leaves nothing of the layer.
        itemRect = {};
        if (product.items[k].intersected) rect = {};
      }
      layers.layered = bound(layers.layered, rect);
      layers.rects.push_back(rect);
      layers.itemRects.push_back(std::move(near));
    }
  }
  return layers;
}

void addLayerCounts(const CsgProductLayers& layers, CsgStatistics& statistics) {
  statistics.frontDepthComplexity.value += static_cast<int>(layers.kA);
  statistics.backDepthComplexity.value += static_cast<int>(layers.kB);
  statistics.depthComplexity.value += static_cast<int>(layers.kA + layers.kB);
}

void drawMergedLayers(const CsgProduct& product, const CsgProductLayers& layers,
                      unsigned int stencilBits, CsgStatistics& statistics, CsgLayerMerge& merge) {
  const unsigned int kA = layers.kA;
  const unsigned int kB = layers.kB;
  if (kA + kB != 0) {
    // The counts are cleared wherever the counting passes left them.
    const CsgScissorScope scissor(layers.counted);
    glClear(GL_STENCIL_BUFFER_BIT);
  }

  const std::size_t batches = parityBatches(primitiveCount(product.items), stencilBits);
  for (unsigned int l = 0; l < kA + kB; ++l) {
    // Outside its rectangle the layer has no fragment, or no point of the product: the
    // passes below would leave every pixel there as it was, so they are limited to it.
    const CsgWindowRect& within = layers.rects[l];
    merge.begin(within);
    if (within.empty()) {
      // No pixel can change: its clears, save and merge are counted as if it had been drawn.
      statistics.stencilClears.value += static_cast<unsigned int>(2 + batches);
      merge.end();
      continue;
    }
    const CsgScissorScope scissor(within);
    if (l != 0) {
      glClear(GL_STENCIL_BUFFER_BIT);
    }
    ++statistics.stencilClears.value;
    // Layer pass: every fragment of the layer's group counts, and only the one arriving at
    // count n writes its depth: the group's n-th front face (intersected) or n-th back face
    // (subtracted) per pixel. Pixels with fewer fragments keep their depth.
    VekShapes drawn;
    layerPrimitives(product, layers, l, drawn);
    drawLayer(layers.layers[l], drawn, kAllStencilBits);
    // Reset pass: counts back to 0 for the parity bits.
    glClear(GL_STENCIL_BUFFER_BIT);
    ++statistics.stencilClears.value;
    // Parity passes against every item, the layer's own included: with GL_LEQUAL a face
    // at the stored depth counts as in front, so the layer's primitive tests inside when
    // intersected (its front face flips the bit) and outside when subtracted (both do).
    clipProductByParity(product.items, product.items.size(), stencilBits, GL_LEQUAL,
                        kAllStencilBits, statistics, layers.itemRects[l], within);
    merge.end();
  }
}

void layerPrimitives(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
                     VekShapes& shapes) {
  for (const std::size_t k : layers.groups[layers.layers[l].group]) {
    if (!layers.itemRects[l][k].empty()) {
      shapes.push_back(product.items[k].primitive);
    }
  }
}
