// Depth complexity: fragments per pixel counted in the stencil buffer, read back, shown.
#include "csg/render/CsgDepthComplexity.h"

#include <algorithm>

#include "csg/render/CsgStencilBits.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

// The display's colours for counts 1 to 15. Pointers, so the table is ready before any
// constructor runs.
const VekColor* const depthComplexityColors[15] = {
    &namedColors::red,       &namedColors::green,   &namedColors::blue,   &namedColors::yellow,
    &namedColors::cyan,      &namedColors::magenta, &namedColors::orange, &namedColors::limeGreen,
    &namedColors::darkGreen, &namedColors::black,   &namedColors::grey0,  &namedColors::grey20,
    &namedColors::grey40,    &namedColors::grey60,  &namedColors::grey80};

}  // namespace

void countDepthComplexity(VekShape& shape) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT);
  // Count pass: every fragment increments its pixel's stencil value, whatever its depth.
  glClearStencil(0);
  glStencilMask(kAllStencilBits);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, kAllStencilBits);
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
  std::vector<unsigned char> bytes;
  readStencil(rect, bytes);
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

const VekColor& depthComplexityColor(unsigned int count) {
  return *depthComplexityColors[std::clamp(count, 1u, 15u) - 1];
}

unsigned int drawDepthComplexity(VekShape& shape) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT |
                             GL_DEPTH_BUFFER_BIT);
  const unsigned int k = maxDepthComplexity(shape);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(kAllStencilBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Band passes: count c (stencil == c) is painted in colour c.
  for (unsigned int c = 1; c <= std::min(k, 14u); ++c) {
    glStencilFunc(GL_EQUAL, static_cast<GLint>(c), kAllStencilBits);
    depthComplexityColor(c).glColor();
    fillViewportNear();
  }
  if (k >= 15) {
    // Last band: every count of 15 and more in the fifteenth colour. GL compares the
    // reference with the stored value (15 <= stencil), hence GL_LEQUAL.
    glStencilFunc(GL_LEQUAL, 15, kAllStencilBits);
    depthComplexityColor(15).glColor();
    fillViewportNear();
  }
  return k;
}
