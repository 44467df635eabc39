// Translucent fill, and optional outline, of the whole current viewport.
#include "toolkit/shapes/VekFadeViewport.h"

#include <GL/gl.h>

#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/shapes/VekColorScope.h"

VekFadeViewport::VekFadeViewport() : VekShape(true) {
  color_ = VekColor(0.0, 0.0, 0.0, 0.0);
}

void VekFadeViewport::draw() {
  const VekViewport viewport(true);
  // glOrtho refuses an empty box, and an empty viewport shows nothing anyway.
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const VekOrthoScope pixels(0, viewport.width, 0, viewport.height, -1, 1);
  const VekColorScope colour;
  const VekAttribScope saved(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  if (color_.alpha() != 0.0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    color_.glColor();
    viewport.drawRect();
  }
  if (outline_) {
    glDisable(GL_BLEND);
    outlineColor_.glColor();
    // Lines through pixel centres: on the pixel edges the outline's integer corners
    // would give, rasterisers may put the left and bottom edges outside the viewport.
    glTranslated(0.5, 0.5, 0.0);
    viewport.drawOutline();
  }
}
