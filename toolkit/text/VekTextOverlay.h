// Multi-line text in a translucent box, placed in a corner, at an edge or in the middle of a
// viewport.
#ifndef TARNEL_TOOLKIT_TEXT_VEKTEXTOVERLAY_H
#define TARNEL_TOOLKIT_TEXT_VEKTEXTOVERLAY_H

#include <string>

#include "toolkit/color/VekColor.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/shapes/VekFadeViewport.h"
#include "toolkit/shapes/VekShape.h"
#include "toolkit/text/VekFont.h"

// Prints text in font with its first line's top-left pixel at the top-left pixel of
// rect (window pixels), one line per "\n"; carriage returns are dropped and a text
// ending in "\n" prints an empty last line. Characters are drawn in the current
// colour (latched at the line start). The viewport, both matrices and the matrix
// mode (GL_MODELVIEW) come back as they were. An empty rect prints nothing.
void printText(const VekFont& font, const VekViewport& rect, const std::string& text);

// The text with every line longer than columns characters broken into lines that fit:
// at the last blank that leaves a fitting head, or, in a word that fills the whole line,
// right at the edge. The blanks at a break are dropped, and the lines a break makes start
// under the first character after the line's first ": " (its value, when the line is a
// label and a value), or at the left edge when that column leaves too little room.
// Carriage returns are dropped; columns of 0 or less leave the lines as they are.
std::string wrapText(const std::string& text, int columns);

// Draws its text over whatever is in the frame buffer: a box filled with the box
// colour (black, alpha 0.3, with a black outline by default) margin pixels inside
// the viewport, the text spacing pixels inside the box in the overlay's colour
// (white by default), and a shadow one pixel right and down in shadowColor.
// The font and the viewport are borrowed and read at every draw.
class VekTextOverlay : public VekShape {
 public:
  VekTextOverlay(const VekFont& font, const VekViewport& viewport);

  // Draws nothing for an empty text; a font that is not loaded gives the box
  // without text. Lighting and depth test are off while it draws; the attribute
  // groups it changes and the matrices come back as they were.
  void draw() override;

  // Where the box goes, in window pixels: the text's size grown by spacing on every
  // side, aligned inside the viewport shrunk by margin.
  VekViewport boxRect() const;
  // The rectangle the text is printed in: boxRect() shrunk by spacing.
  VekViewport textRect() const;

  const std::string& text() const { return text_; }
  void setText(const std::string& text) { text_ = text; }
  bool shadow() const { return shadow_; }
  void setShadow(bool shadow) { shadow_ = shadow; }
  const VekColor& shadowColor() const { return shadowColor_; }
  void setShadowColor(const VekColor& shadowColor) { shadowColor_ = shadowColor; }
  // 0 left, 1 centre, 2 right; any other value leaves the box's left edge spacing
  // pixels left of the viewport's.
  int horizontalAlignment() const { return horizontalAlignment_; }
  void setHorizontalAlignment(int alignment) { horizontalAlignment_ = alignment; }
  // 0 top, 1 centre, 2 bottom; any other value leaves the box's bottom edge spacing
  // pixels below the viewport's.
  int verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(int alignment) { verticalAlignment_ = alignment; }
  const VekColor& boxColor() const { return box_.color(); }
  void setBoxColor(const VekColor& color) { box_.setColor(color); }
  bool boxOutline() const { return box_.outline(); }
  void setBoxOutline(bool outline) { box_.setOutline(outline); }
  // Whether lines too long for the viewport (less the margin and spacing) are wrapped with
  // wrapText; off, they run past its edge.
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap) { wrap_ = wrap; }
  // The text as it is printed: wrapped to the viewport when wrap is on.
  std::string shownText() const;

 private:
  const VekFont& font_;
  const VekViewport& viewport_;
  std::string text_;
  VekFadeViewport box_;
  bool shadow_ = true;
  // Opaque black.
  VekColor shadowColor_;
  bool wrap_ = false;
  int horizontalAlignment_ = 0;
  int verticalAlignment_ = 0;
  // Distance kept from the viewport's edges.
  int margin_ = 4;
  // Space between the text and the box's edges.
  int spacing_ = 4;
};

#endif
