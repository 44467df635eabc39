// Translucent fill, and optional outline, of the whole current viewport.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKFADEVIEWPORT_H
#define TARNEL_TOOLKIT_SHAPES_VEKFADEVIEWPORT_H

#include "toolkit/color/VekColor.h"
#include "toolkit/shapes/VekShape.h"

// Covers the current viewport with its colour, blended by the colour's alpha, and
// outlines the viewport's border in outlineColor. A new fade viewport has colour
// (0, 0, 0, 0) and no outline, so it draws nothing.
class VekFadeViewport : public VekShape {
 public:
  VekFadeViewport();

  // Draws in window pixels without lighting, depth test, depth writes or culling;
  // the attribute groups it changes and both matrices come back as they were, with
  // the matrix mode at GL_MODELVIEW. An empty viewport draws nothing.
  void draw() override;

  bool outline() const { return outline_; }
  void setOutline(bool outline) { outline_ = outline; }
  const VekColor& outlineColor() const { return outlineColor_; }
  void setOutlineColor(const VekColor& outlineColor) { outlineColor_ = outlineColor; }

 private:
  bool outline_ = false;
  // Opaque black.
  VekColor outlineColor_;
};

#endif
