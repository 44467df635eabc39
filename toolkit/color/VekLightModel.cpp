// OpenGL light model record: global ambient light, local viewer and two-sided lighting.
#include "toolkit/color/VekLightModel.h"

#include <GL/gl.h>

// Keeps a copy of the global light model beside the OpenGL state: construction can load it from
// the current context, and each setter updates the copy and the context together, whereas a direct
// write to a field changes the copy alone.
VekLightModel::VekLightModel(bool read) {
  if (!read) return;
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  GLint value = 0;
  // GL reports the flag as an integer, where nonzero means on.
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &value);
  localViewer = value != 0;
  value = 0;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
  twoSide = value != 0;
}

void VekLightModel::setAmbient(float red, float green, float blue, float alpha) {
  ambient[0] = red;
  ambient[1] = green;
  ambient[2] = blue;
  ambient[3] = alpha;
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void VekLightModel::setLocalViewer(bool on) {
  localViewer = on;
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, on ? 1 : 0);
}

void VekLightModel::setTwoSide(bool on) {
  twoSide = on;
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? 1 : 0);
}
