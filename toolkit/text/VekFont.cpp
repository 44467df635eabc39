// Abstract fixed-width bitmap font: advance, line height, and text measured in pixels.
#include "toolkit/text/VekFont.h"

void VekFont::size(const std::string& text, int& textWidth, int& textHeight) const {
  textWidth = 0;
  textHeight = 0;
  int lineWidth = 0;
  bool lineOpen = false;
  for (char c : text) {
    if (c == '\n') {
      textHeight += height_;
      lineWidth = 0;
      lineOpen = false;
      continue;
    }
    lineWidth += charWidth(c);
    lineOpen = true;
    if (lineWidth > textWidth) textWidth = lineWidth;
  }
  if (lineOpen) textHeight += height_;
}

int VekFont::charWidth(char) const {
  return width_;
}
