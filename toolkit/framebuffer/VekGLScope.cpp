// Guards that bracket GL attribute and matrix changes so a scope restores what it changed.
#include "toolkit/framebuffer/VekGLScope.h"

VekOrthoScope::VekOrthoScope(double left, double right, double bottom, double top, double zNear,
                             double zFar) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(left, right, bottom, top, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

VekOrthoScope::~VekOrthoScope() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
