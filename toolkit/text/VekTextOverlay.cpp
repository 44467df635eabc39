// Multi-line text in a translucent box, placed in a corner, at an edge or in the middle of a
// viewport.
#include "toolkit/text/VekTextOverlay.h"

#include <GL/gl.h>

#include <vector>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/shapes/VekColorScope.h"

void printText(const VekFont& font, const VekViewport& rect, const std::string& text) {
  // glOrtho refuses an empty box; an empty rect holds no pixel of text anyway.
  if (rect.width <= 0 || rect.height <= 0) return;
  const VekAttribScope viewport(GL_VIEWPORT_BIT);
  rect.apply();
  // y grows downwards: the raster position (0, 0) is the top-left pixel of rect.
  const VekOrthoScope pixels(0, rect.width, rect.height - 1, -1, -1, 1);
  glRasterPos2i(0, 0);
  std::string plain;
  removeCarriageReturns(plain, text);
  std::vector<std::string> lines;
  split(plain, "\n", lines);
  for (const std::string& line : lines) font.print(line);
}

VekTextOverlay::VekTextOverlay(const VekFont& font, const VekViewport& viewport)
    : VekShape(true), font_(font), viewport_(viewport) {
  color_ = VekColor(1.0, 1.0, 1.0, 1.0);
  box_.setColor(VekColor(0.0, 0.0, 0.0, 0.3));
  box_.setOutline(true);
}

VekViewport VekTextOverlay::boxRect() const {
  VekViewport area = viewport_;
  area.shrink(margin_);
  VekViewport rect = viewport_;
  font_.size(text_, rect.width, rect.height);
  rect.shrink(-spacing_);
  rect.alignHorizontal(horizontalAlignment_, area);
  rect.alignVertical(verticalAlignment_, area);
  return rect;
}

VekViewport VekTextOverlay::textRect() const {
  VekViewport rect = boxRect();
  rect.shrink(spacing_);
  return rect;
}

void VekTextOverlay::draw() {
  if (text_.empty()) return;
  VekViewport rect = boxRect();
  const VekColorScope colour;
  const VekAttribScope enables(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  {
    const VekAttribScope viewport(GL_VIEWPORT_BIT);
    rect.apply();
    box_.draw();
  }
  rect.shrink(spacing_);
  if (shadow_) {
    VekViewport shadowRect = rect;
    ++shadowRect.x;
    --shadowRect.y;
    shadowColor_.glColor();
    printText(font_, shadowRect, text_);
  }
  applyColor();
  printText(font_, rect, text_);
}
