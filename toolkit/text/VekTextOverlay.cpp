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

namespace {

// A continuation needs room for a few characters beside its indent to be worth indenting.
const std::size_t kLeastContinuation = 8;

void wrapLine(const std::string& line, std::size_t columns, std::string& out) {
  std::size_t indent = 0;
  const std::size_t colon = line.find(": ");
  if (colon != std::string::npos) {
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    if (value != std::string::npos && value + kLeastContinuation <= columns) indent = value;
  }
  std::string rest = line;
  std::size_t lead = 0;  // blanks in front of rest on its line
  for (;;) {
    if (lead + rest.size() <= columns) {
      out.append(lead, ' ');
      out += rest;
      return;
    }
    const std::size_t room = columns - lead;
    // The last blank at which the head still fits; none, or only leading blanks, cut the
    // word at the edge.
    std::size_t cut = rest.rfind(' ', room);
    std::size_t head = cut;
    while (head != std::string::npos && head > 0 && rest[head - 1] == ' ') --head;
    if (cut == std::string::npos || head == 0) {
      cut = room;
      head = room;
    }
    out.append(lead, ' ');
    out += rest.substr(0, head);
    const std::size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string::npos) return;
    out += '\n';
    rest = rest.substr(next);
    lead = indent;
  }
}

}  // namespace

std::string wrapText(const std::string& text, int columns) {
  std::string plain;
  removeCarriageReturns(plain, text);
  if (columns <= 0) return plain;
  std::vector<std::string> lines;
  split(plain, "\n", lines);
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) result += '\n';
    wrapLine(lines[i], static_cast<std::size_t>(columns), result);
  }
  return result;
}

VekTextOverlay::VekTextOverlay(const VekFont& font, const VekViewport& viewport)
    : VekShape(true), font_(font), viewport_(viewport) {
  color_ = VekColor(1.0, 1.0, 1.0, 1.0);
  box_.setColor(VekColor(0.0, 0.0, 0.0, 0.3));
  box_.setOutline(true);
}

std::string VekTextOverlay::shownText() const {
  if (!wrap_ || font_.width() <= 0) return text_;
  return wrapText(text_, (viewport_.width - 2 * (margin_ + spacing_)) / font_.width());
}

VekViewport VekTextOverlay::boxRect() const {
  VekViewport area = viewport_;
  area.shrink(margin_);
  VekViewport rect = viewport_;
  font_.size(shownText(), rect.width, rect.height);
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
  const std::string text = shownText();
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
    printText(font_, shadowRect, text);
  }
  applyColor();
  printText(font_, rect, text);
}
