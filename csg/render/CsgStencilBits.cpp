// Stencil bits: how many the context has, masks, the fragment-count state and reading them back.
#include "csg/render/CsgStencilBits.h"

#include <cstddef>

// Sets up per-pixel fragment counting in the stencil buffer and reads the counts back; the GL
// state set here stays in force for the caller.
GLuint bitMask(unsigned int bit) {
  return bit < 32 ? GLuint{1} << bit : 0;
}

void passNthFragment(unsigned int n, GLuint countMask, GLuint keyMask, GLuint key) {
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  glStencilMask(countMask);
  // With countMask 0x0F, keyMask and key 0x80 and n 2, the reference 0x82 is compared under 0x8F,
  // so n must fit countMask.
  glStencilFunc(GL_EQUAL, static_cast<GLint>(key | n), countMask | keyMask);
}

void readStencil(const CsgWindowRect& rect, std::vector<unsigned char>& bytes) {
  bytes.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
  // GL's default alignment of 4 would space 5-pixel rows 8 bytes apart, past the tightly sized
  // buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
               bytes.data());
}

unsigned int stencilBitCount() {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits > 0 ? static_cast<unsigned int>(bits) : 0;
}
