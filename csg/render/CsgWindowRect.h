// Window rectangles that hold everything a primitive or a product draws, for scissoring the
// renderers' passes and their depth saves to the pixels that can change.
#ifndef TARNEL_CSG_RENDER_CSGWINDOWRECT_H
#define TARNEL_CSG_RENDER_CSGWINDOWRECT_H

#include <GL/gl.h>

#include "csg/model/CsgProducts.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/shapes/VekShape.h"

// A rectangle of window pixels, as glScissor takes it; empty when width or height is 0.
struct CsgWindowRect {
  GLint x = 0;
  GLint y = 0;
  GLint width = 0;
  GLint height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const CsgWindowRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

// The current viewport.
CsgWindowRect viewportRect();
// The pixels two rectangles share.
CsgWindowRect intersect(const CsgWindowRect& a, const CsgWindowRect& b);
// The smallest rectangle holding both; an empty one adds nothing.
CsgWindowRect bound(const CsgWindowRect& a, const CsgWindowRect& b);

// A rectangle inside the current viewport that holds every pixel the shape can draw: its
// bounding box projected through the current matrices and viewport, widened by a pixel for
// rounding. Without a bounding box, or with one reaching to or behind the eye plane (where
// the projection says nothing about the box), the whole viewport.
CsgWindowRect windowRect(const VekShape& shape);
// The same for a box in the coordinates the shapes draw in.
CsgWindowRect windowRect(const BoundingBox& box);
// A rectangle holding every pixel where the product has a point: within the pixels its
// intersected primitives' rectangles share, those of the box their boxes share (the viewport
// when it has none; empty when their boxes share no point).
CsgWindowRect productRect(const CsgProduct& product);

// Limits the passes of its scope to the rectangle with the scissor test; restores the
// scissor state when it ends.
class CsgScissorScope {
 public:
  explicit CsgScissorScope(const CsgWindowRect& rect);
  ~CsgScissorScope();
  CsgScissorScope(const CsgScissorScope&) = delete;
  CsgScissorScope& operator=(const CsgScissorScope&) = delete;

 private:
  GLboolean enabled_ = GL_FALSE;
  GLint box_[4] = {0, 0, 0, 0};
};

#endif
