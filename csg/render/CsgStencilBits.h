// Stencil bits: how many the context has, masks, the fragment-count state and reading them back.
#ifndef TARNEL_CSG_RENDER_CSGSTENCILBITS_H
#define TARNEL_CSG_RENDER_CSGSTENCILBITS_H

#include <GL/gl.h>

#include <vector>

#include "csg/render/CsgWindowRect.h"

// The stencil mask of all bits, whatever the stencil buffer holds.
constexpr GLuint kAllStencilBits = ~GLuint{0};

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

// The stencil values under a non-empty window rectangle, one byte per pixel, rows bottom to
// top, into bytes (resized to fit); leaves the pack alignment at 1. The context must have a
// stencil buffer.
void readStencil(const CsgWindowRect& rect, std::vector<unsigned char>& bytes);

#endif
