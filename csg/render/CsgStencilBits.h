// Stencil bits: how many the context has, one bit as a mask, and the fragment-count state.
#ifndef TARNEL_CSG_RENDER_CSGSTENCILBITS_H
#define TARNEL_CSG_RENDER_CSGSTENCILBITS_H

#include <GL/gl.h>

// GL_STENCIL_BITS of the current context (0 when it has no stencil buffer).
unsigned int stencilBitCount();

// Stencil bit `bit` as a mask; 0 for a bit beyond the 32 a mask holds, which no stencil
// buffer has either.
GLuint bitMask(unsigned int bit);

// Fragment-count state: with the stencil test on, every fragment increments the stencil
// bits of countMask at its pixel, whatever its depth test, and only the one arriving while
// they hold n, and while the bits of keyMask hold key, passes: the n-th fragment (from 0,
// in drawing order) of each pixel so marked.
void passNthFragment(unsigned int n, GLuint countMask, GLuint keyMask = 0, GLuint key = 0);

#endif
