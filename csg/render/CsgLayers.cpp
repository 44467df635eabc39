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

void drawLayer(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
               GLuint mask) {
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(layers.layers[l].front ? GL_BACK : GL_FRONT);
  passNthFragment(layers.layers[l].n, mask);
  drawLayerItems(product, layers, l);
}

namespace {

// Side of the square tiles that keep the largest count of their pixels.
constexpr GLint countTile = 16;

// The counts of one counted rectangle, coarsely: the largest count in each tile.
struct CsgCountTiles {
  CsgWindowRect within;
  GLint columns = 0;
  std::vector<unsigned char> most;

  // The bounds of the tiles of rect that hold a count above c, within rect: every pixel of
  // rect with such a count lies in it. Empty when there is none.
  CsgWindowRect boundAbove(const CsgWindowRect& rect, unsigned int c) const {
    const CsgWindowRect r = intersect(rect, within);
    if (r.empty()) return {};
    const GLint x0 = (r.x - within.x) / countTile;
    const GLint x1 = (r.x + r.width - 1 - within.x) / countTile;
    const GLint y0 = (r.y - within.y) / countTile;
    const GLint y1 = (r.y + r.height - 1 - within.y) / countTile;
    GLint left = x1 + 1;
    GLint right = x0 - 1;
    GLint bottom = y1 + 1;
    GLint top = y0 - 1;
    for (GLint y = y0; y <= y1; ++y) {
      for (GLint x = x0; x <= x1; ++x) {
        if (most[static_cast<std::size_t>(y * columns + x)] <= c) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
      }
    }
    if (right < left) return {};
    const CsgWindowRect tiles{within.x + left * countTile, within.y + bottom * countTile,
                              (right - left + 1) * countTile, (top - bottom + 1) * countTile};
    return intersect(tiles, r);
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
        itemRect = group.tiles.boundAbove(intersect(itemRect, rect), c);
        // No fragment of the layer lies under the item: its parity bit stays 0 wherever the
        // layer has one, so an intersected item leaves nothing of the layer.
        if (itemRect.empty() && product.items[k].intersected) rect = {};
      }
      if (rect.empty()) near.assign(product.items.size(), CsgWindowRect{});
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
    drawLayer(product, layers, l, kAllStencilBits);
    // Reset pass: counts back to 0 for the parity bits.
    glClear(GL_STENCIL_BUFFER_BIT);
    ++statistics.stencilClears.value;
    // Parity passes against every item, the layer's own included: with GL_LEQUAL a face
    // at the stored depth counts as in front, so the layer's primitive tests inside when
    // intersected (its front face flips the bit) and outside when subtracted (both do).
    clipLayerByParity(product, layers, l, stencilBits, kAllStencilBits, statistics);
    merge.end();
  }
}

void drawLayerItems(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l) {
  const std::vector<CsgWindowRect>& rects = layers.itemRects[l];
  for (const std::size_t k : layers.groups[layers.layers[l].group]) {
    const CsgWindowRect& rect = rects[k];
    if (rect.empty() || !product.items[k].primitive) continue;
    glScissor(rect.x, rect.y, rect.width, rect.height);
    product.items[k].primitive->draw();
  }
  const CsgWindowRect& within = layers.rects[l];
  glScissor(within.x, within.y, within.width, within.height);
}

namespace {

// The pixels where item k's parity bit can decide what layer l keeps: those it shares with
// an item of the layer's group that may overlap it in space. A fragment of the layer on a
// primitive that cannot overlap k lies outside k, which a bit left 0 says too; a subtracted
// item's own back face lies outside it as well, while an intersected item's own front face
// lies inside it, so that one is tested.
CsgWindowRect parityReach(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
                          std::size_t k) {
  const std::vector<CsgWindowRect>& rects = layers.itemRects[l];
  CsgWindowRect reach;
  if (rects[k].empty()) return reach;
  for (const std::size_t i : layers.groups[layers.layers[l].group]) {
    if (i == k) {
      if (product.items[k].intersected) reach = bound(reach, rects[k]);
    } else if (product.mayOverlap(i, k)) {
      reach = bound(reach, intersect(rects[i], rects[k]));
    }
  }
  return reach;
}

}  // namespace

void clipLayerByParity(const CsgProduct& product, const CsgProductLayers& layers, unsigned int l,
                       unsigned int batchBits, GLuint clipMask, CsgStatistics& statistics,
                       GLuint spareBits) {
  // Counted as one batch per batchBits items, although the items share bits as below.
  statistics.stencilClears.value += parityBatches(primitiveCount(product.items), batchBits);
  const CsgWindowRect& within = layers.rects[l];
  // The stencil bits a batch may use: the low batchBits, then the spare ones.
  std::vector<unsigned int> slots;
  for (unsigned int b = 0; b < batchBits; ++b) slots.push_back(b);
  for (unsigned int b = batchBits; batchBits != 0 && b < 32; ++b) {
    if ((spareBits & bitMask(b)) != 0) slots.push_back(b);
  }
  const auto slotBit = [&](std::size_t b) {
    return b < slots.size() ? slots[b] : static_cast<unsigned int>(b);
  };
  // The bits of the batch being drawn: an intersected item has its own; subtracted items
  // whose draws are scissored to rectangles that share no pixel share one, since at every
  // pixel at most one of them flips it, and all of them expect it clear.
  std::vector<std::vector<CsgWindowRect>> shared;
  std::uint32_t mask = 0;
  const auto endBatch = [&]() {
    glScissor(within.x, within.y, within.width, within.height);
    // Clip pass: pixels whose parity bits differ from the batch's mask get far depth.
    clipToParity(mask, clipMask | spareBits);
    // Reset pass: the batch's parity bits go back to 0 for the next batch.
    glStencilMask(clipMask | spareBits);
    glClear(GL_STENCIL_BUFFER_BIT);
    shared.clear();
    mask = 0;
  };
  const auto full = [&]() { return batchBits != 0 && shared.size() == slots.size(); };
  for (std::size_t k = 0; k < product.items.size(); ++k) {
    const CsgProductItem& item = product.items[k];
    if (!item.primitive) continue;
    const CsgWindowRect reach = parityReach(product, layers, l, k);
    // A subtracted item left out keeps its bit 0, as expected: it needs none.
    if (reach.empty() && !item.intersected) continue;
    std::size_t bit = shared.size();
    if (!item.intersected) {
      for (std::size_t b = 0; b < shared.size() && bit == shared.size(); ++b) {
        if ((mask & bitMask(slotBit(b))) != 0) continue;
        const bool apart =
            std::all_of(shared[b].begin(), shared[b].end(),
                        [&](const CsgWindowRect& r) { return intersect(r, reach).empty(); });
        if (apart) bit = b;
      }
    }
    if (bit == shared.size()) {
      if (full()) {
        endBatch();
        bit = 0;
      }
      shared.emplace_back();
      if (item.intersected) mask |= bitMask(slotBit(bit));
    }
    shared[bit].push_back(reach);
    if (!reach.empty()) {
      // Parity pass: the bit says whether the stored surface is inside this primitive; a
      // face at the stored depth counts as in front (GL_LEQUAL, pulled nearer).
      glScissor(reach.x, reach.y, reach.width, reach.height);
      toggleParity(*item.primitive, slotBit(bit), GL_LEQUAL);
    }
  }
  if (!shared.empty()) endBatch();
}
