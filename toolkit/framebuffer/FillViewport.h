// Quads that cover the whole current viewport at a chosen window depth.
#ifndef TARNEL_TOOLKIT_FRAMEBUFFER_FILLVIEWPORT_H
#define TARNEL_TOOLKIT_FRAMEBUFFER_FILLVIEWPORT_H

// Draws one quad over the current viewport at window depth d, clamped to [0, 1],
// without lighting. Colour, depth, stencil and mask state are the caller's; the
// matrices come back unchanged with the matrix mode at GL_MODELVIEW.
void fillViewportAtDepth(double d);
// The quad at the near plane (depth 0).
void fillViewportNear();
// The quad at the far plane (depth 1); with GL_ALWAYS it resets depth to far.
void fillViewportFar();

#endif
