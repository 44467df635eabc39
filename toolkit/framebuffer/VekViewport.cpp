// The rectangle of a GL viewport, with alignment inside an outer viewport and pixel-unit drawing.
#include "toolkit/framebuffer/VekViewport.h"

#include <GL/gl.h>

VekViewport::VekViewport(bool load) {
  if (load) current();
}

void VekViewport::current() {
  GLint values[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, values);
  x = values[0];
  y = values[1];
  width = values[2];
  height = values[3];
}

void VekViewport::apply() const {
  glViewport(x, y, width, height);
}

void VekViewport::resize(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  apply();
}

bool VekViewport::valid() const {
  return x >= 0 && y >= 0 && width > 0 && height > 0;
}

// Centring rounds toward minus infinity (arithmetic shift), so an inner viewport
// wider than the outer one hangs out by the extra pixel on the low side.
bool VekViewport::alignHorizontal(int mode, const VekViewport& outer) {
  switch (mode) {
    case 0:
      x = outer.x;
      break;
    case 1:
      x = outer.x + ((outer.width - width) >> 1);
      break;
    case 2:
      x = outer.x + outer.width - width;
      break;
    default:
      break;
  }
  return valid();
}

bool VekViewport::alignVertical(int mode, const VekViewport& outer) {
  switch (mode) {
    case 0:
      y = outer.y + outer.height - height;
      break;
    case 1:
      y = outer.y + ((outer.height - height) >> 1);
      break;
    case 2:
      y = outer.y;
      break;
    default:
      break;
  }
  return valid();
}

bool VekViewport::shrink(int m) {
  x += m;
  y += m;
  width -= 2 * m;
  height -= 2 * m;
  return true;
}

void VekViewport::drawRect() const {
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(width, 0);
  glVertex2i(width, height);
  glVertex2i(0, height);
  glEnd();
}

void VekViewport::drawOutline() const {
  glBegin(GL_LINE_LOOP);
  glVertex2i(0, 0);
  glVertex2i(width - 1, 0);
  glVertex2i(width - 1, height - 1);
  glVertex2i(0, height - 1);
  glEnd();
}

bool VekViewport::operator==(const VekViewport& other) const {
  return x == other.x && y == other.y && width == other.width && height == other.height;
}
