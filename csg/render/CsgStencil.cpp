// Stencil and depth passes the CSG renderers share: depth complexity, parity tests and
// clipping, the final shading pass, and the depth-complexity display.
#include "csg/render/CsgStencil.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <utility>
#include <vector>

#include "csg/render/CsgZBufferStore.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/shapes/VekShapes.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

// The display's colours for counts 1 to 15. Pointers, so the table is ready before any
// constructor runs.
const VekColor* const depthComplexityColors[15] = {
    &namedColors::red,       &namedColors::green,   &namedColors::blue,   &namedColors::yellow,
    &namedColors::cyan,      &namedColors::magenta, &namedColors::orange, &namedColors::limeGreen,
    &namedColors::darkGreen, &namedColors::black,   &namedColors::grey0,  &namedColors::grey20,
    &namedColors::grey40,    &namedColors::grey60,  &namedColors::grey80};

// Parity pass state: each face in front of the stored depth (by depthFunc) inverts the
// stencil bits open for writing, front and back faces alike, so an odd count (bit 1) means
// the stored point is inside the shape. No colour or depth is written.
void setParityState(GLenum depthFunc) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthFunc);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

}  // namespace

GLuint bitMask(unsigned int bit) {
  return bit < 32 ? GLuint{1} << bit : 0;
}

void passNthFragment(unsigned int n, GLuint countMask, GLuint keyMask, GLuint key) {
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  glStencilMask(countMask);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(key | n), countMask | keyMask);
}

unsigned int stencilBitCount() {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits > 0 ? static_cast<unsigned int>(bits) : 0;
}

void runRenderPasses(CsgRenderPasses passes, const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics) {
  const VekStopwatch stopwatch;
  statistics.drawTime.active = true;
  // Put back by hand as well: llvmpipe's attribute pop was seen to leave the colour of the
  // last primitive drawn inside the scope instead.
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  {
    const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT |
                               GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_STENCIL_BUFFER_BIT |
                               GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    CsgZBufferStore store(storeCopies(options));
    if (viewportHasPixels()) {
      passes(products, options, statistics, store);
    }
    glPopClientAttrib();
  }
  glColor4fv(colour);
  glFinish();
  statistics.drawTime.value += stopwatch.ticks();
}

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

void beginInvisiblePasses(const CsgOptions& options) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_NORMALIZE);
  if (options.nvidiaHardware) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
}

void drawSinglePrimitiveProducts(const CsgProducts& products) {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  for (const CsgProduct& product : products) {
    if (product.items.size() == 1) {
      product.items.front().drawFront();
    }
  }
}

bool viewportHasPixels() {
  const VekViewport viewport(true);
  return viewport.width > 0 && viewport.height > 0;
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
  // Kept between calls, as in stencilHistogram.
  static std::vector<unsigned char> bytes;
  bytes.resize(static_cast<std::size_t>(within.width) * within.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(within.x, within.y, within.width, within.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
               bytes.data());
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

void sayNoticeOnce(CsgStatistics& statistics, const std::string& line) {
  if (statistics.keepNotice(line)) std::cerr << line << std::endl;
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

  const std::size_t batches = parityBatchCount(product.items, product.items.size(), stencilBits);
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
    drawLayer(layers.layers[l], drawn, ~0u);
    // Reset pass: counts back to 0 for the parity bits.
    glClear(GL_STENCIL_BUFFER_BIT);
    ++statistics.stencilClears.value;
    // Parity passes against every item, the layer's own included: with GL_LEQUAL a face
    // at the stored depth counts as in front, so the layer's primitive tests inside when
    // intersected (its front face flips the bit) and outside when subtracted (both do).
    clipProductByParity(product.items, product.items.size(), stencilBits, GL_LEQUAL, ~0u,
                        statistics, layers.itemRects[l], within);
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

std::size_t parityBatchCount(const std::vector<CsgProductItem>& items, std::size_t skip,
                             unsigned int batchBits) {
  std::size_t tested = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k != skip && items[k].primitive) ++tested;
  }
  if (batchBits == 0) return tested != 0 ? 1 : 0;
  return (tested + batchBits - 1) / batchBits;
}

void countDepthComplexity(VekShape& shape) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT);
  // Count pass: every fragment increments its pixel's stencil value, whatever its depth.
  glClearStencil(0);
  glStencilMask(~0u);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  glDisable(GL_LIGHTING);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  shape.draw();
}

std::size_t stencilHistogram(CsgStencilHistogram& histogram) {
  return stencilHistogram(histogram, viewportRect());
}

std::size_t stencilHistogram(CsgStencilHistogram& histogram, const CsgWindowRect& rect) {
  const std::size_t pixels =
      rect.empty() ? 0
                   : static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
  histogram.fill(0);
  if (pixels == 0) {
    return 0;
  }
  if (stencilBitCount() == 0) {
    // Reading a stencil buffer that does not exist is a GL error; every count is 0.
    histogram[0] = static_cast<std::uint32_t>(pixels);
    return pixels;
  }
  // Kept between calls: the renderers read the stencil buffer every frame, and a fresh
  // buffer of the whole viewport each time costs more than the count.
  static std::vector<unsigned char> bytes;
  bytes.resize(pixels);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
               bytes.data());
  for (unsigned char value : bytes) {
    ++histogram[value];
  }
  return pixels;
}

std::uint8_t maxDepthComplexity(VekShape& shape) {
  return maxDepthComplexity(shape, viewportRect());
}

std::uint8_t maxDepthComplexity(VekShape& shape, const CsgWindowRect& rect) {
  CsgStencilHistogram histogram;
  {
    const CsgScissorScope scissor(rect);
    countDepthComplexity(shape);
  }
  stencilHistogram(histogram, rect);
  for (std::size_t value = histogram.size() - 1; value > 0; --value) {
    if (histogram[value] != 0) {
      return static_cast<std::uint8_t>(value);
    }
  }
  return 0;
}

unsigned int estimateDepthComplexity(const std::vector<CsgProductItem>& items,
                                     const std::vector<unsigned int>& indices,
                                     const CsgOptions& options) {
  VekShapes shapes;
  // The pixels the primitives draw lie within the box around their rectangles.
  CsgWindowRect box;
  for (unsigned int index : indices) {
    if (index < items.size() && items[index].primitive) {
      shapes.push_back(items[index].primitive);
      box = bound(box, windowRect(*items[index].primitive));
    }
  }
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  const unsigned int k = maxDepthComplexity(shapes, box);
  return options.cullFaces ? k : k >> 1;
}

void pullTowardViewer() {
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-kCoincidentSlope, -kCoincidentUnits);
}

void toggleParity(VekShape& shape, unsigned int bit, GLenum depthFunc) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
  setParityState(depthFunc);
  pullTowardViewer();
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
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(mask), stencilMask);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glStencilMask(0);
  glDepthMask(GL_TRUE);
  fillViewportFar();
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

void shadeProducts(const CsgProducts& products, const CsgOptions& options) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                             GL_POLYGON_BIT);
  // Shading pass: only fragments at exactly the result depth are coloured.
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glCullFace(GL_BACK);
  for (const CsgProduct& product : products) {
    for (const CsgProductItem& item : product.items) {
      if (item.intersected && item.primitive) {
        item.primitive->draw();
      }
    }
  }
  // Subtracted primitives show their inner faces.
  glCullFace(GL_FRONT);
  for (const CsgProduct& product : products) {
    for (const CsgProductItem& item : product.items) {
      if (!item.intersected && item.primitive) {
        item.primitive->draw();
      }
    }
  }
}

void touchMatrixStacks() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPopMatrix();
}

const VekColor& depthComplexityColor(unsigned int count) {
  return *depthComplexityColors[std::clamp(count, 1u, 15u) - 1];
}

unsigned int drawDepthComplexity(VekShape& shape) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT);
  const unsigned int k = maxDepthComplexity(shape);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Band passes: count c (stencil == c) is painted in colour c.
  for (unsigned int c = 1; c <= std::min(k, 14u); ++c) {
    glStencilFunc(GL_EQUAL, static_cast<GLint>(c), 0xFF);
    depthComplexityColor(c).glColor();
    fillViewportNear();
  }
  if (k >= 15) {
    // Last band: every count of 15 and more in the fifteenth colour. GL compares the
    // reference with the stored value (15 <= stencil), hence GL_LEQUAL.
    glStencilFunc(GL_LEQUAL, 15, 0xFF);
    depthComplexityColor(15).glColor();
    fillViewportNear();
  }
  return k;
}
