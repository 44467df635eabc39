// Orthographic projection volume that loads itself into the GL projection matrix.
#include "toolkit/math/VekOrtho.h"

#include <GL/gl.h>

// Fits the volume to a window and loads it, resetting the matrix first because glOrtho multiplies
// the current one.
void VekOrtho::set() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(left, right, bottom, top, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
}

void VekOrtho::fitAspect(int width, int height) {
  double horizontal = 1.0;
  double vertical = 1.0;
  if (width != 0 && height != 0) {
    if (height < width) {
      // An 800 by 400 window gives 2, so x spans -2 to 2.
      horizontal = static_cast<double>(width) / height;
    } else {
      vertical = static_cast<double>(height) / width;
    }
  }
  left = -horizontal;
  right = horizontal;
  bottom = -vertical;
  top = vertical;
  set();
}
