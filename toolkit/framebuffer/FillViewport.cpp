// Quads that cover the whole current viewport at a chosen window depth.
#include "toolkit/framebuffer/FillViewport.h"

#include <GL/gl.h>

#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"

void fillViewportAtDepth(double d) {
  const VekAttribScope enable(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  // NaN lands on the near plane rather than giving GL an undefined vertex.
  const double depth = d > 1 ? 1 : (d >= 0 ? d : 0);
  const VekViewport viewport(true);
  // One unit per pixel; eye depth 0 is window depth 0 and eye depth -1 window depth 1.
  const VekOrthoScope ortho(0, viewport.width, 0, viewport.height, 0, 1);
  glTranslated(0, 0, -depth);
  viewport.drawRect();
}

void fillViewportNear() {
  fillViewportAtDepth(0);
}

void fillViewportFar() {
  fillViewportAtDepth(1);
}
