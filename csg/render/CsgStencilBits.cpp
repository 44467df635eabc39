// Stencil bits: how many the context has, one bit as a mask, and the fragment-count state.
#include "csg/render/CsgStencilBits.h"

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
