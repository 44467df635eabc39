// Window rectangles that hold everything a primitive or a product draws, for scissoring the
// renderers' passes and their depth saves to the pixels that can change.
#include "csg/render/CsgWindowRect.h"

#include <algorithm>
#include <cmath>

#include "toolkit/framebuffer/VekViewport.h"

CsgWindowRect viewportRect() {
  const VekViewport viewport(true);
  return {viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0)};
}

CsgWindowRect intersect(const CsgWindowRect& a, const CsgWindowRect& b) {
  const GLint x = std::max(a.x, b.x);
  const GLint y = std::max(a.y, b.y);
  const GLint right = std::min(a.x + a.width, b.x + b.width);
  const GLint top = std::min(a.y + a.height, b.y + b.height);
  return {x, y, std::max(right - x, 0), std::max(top - y, 0)};
}

CsgWindowRect bound(const CsgWindowRect& a, const CsgWindowRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const GLint x = std::min(a.x, b.x);
  const GLint y = std::min(a.y, b.y);
  const GLint right = std::max(a.x + a.width, b.x + b.width);
  const GLint top = std::max(a.y + a.height, b.y + b.height);
  return {x, y, right - x, top - y};
}

CsgWindowRect windowRect(const VekShape& shape) {
  BoundingBox box;
  shape.boundingBox(box);
  return windowRect(box);
}

CsgWindowRect windowRect(const BoundingBox& box) {
  const CsgWindowRect viewport = viewportRect();
  if (!box.defined) {
    return viewport;
  }
  GLdouble modelView[16];
  GLdouble projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  double low[2] = {HUGE_VAL, HUGE_VAL};
  double high[2] = {-HUGE_VAL, -HUGE_VAL};
  for (int corner = 0; corner < 8; ++corner) {
    const double point[4] = {(corner & 1) ? box.max.x : box.min.x,
                             (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z, 1.0};
    double eye[4];
    double clip[4];
    // Column-major matrices: element (row r, column c) is at c * 4 + r.
    for (int r = 0; r < 4; ++r) {
      eye[r] = 0.0;
      for (int c = 0; c < 4; ++c) eye[r] += modelView[c * 4 + r] * point[c];
    }
    for (int r = 0; r < 4; ++r) {
      clip[r] = 0.0;
      for (int c = 0; c < 4; ++c) clip[r] += projection[c * 4 + r] * eye[c];
    }
    // A corner at or behind the eye plane: the box's projection is unbounded there.
    if (!(clip[3] > 0.0)) {
      return viewport;
    }
    const double window[2] = {viewport.x + (clip[0] / clip[3] + 1.0) * 0.5 * viewport.width,
                              viewport.y + (clip[1] / clip[3] + 1.0) * 0.5 * viewport.height};
    for (int axis = 0; axis < 2; ++axis) {
      low[axis] = std::min(low[axis], window[axis]);
      high[axis] = std::max(high[axis], window[axis]);
    }
  }
  // Every corner lies in front of the eye, so the box (and whatever near-plane clipping
  // leaves of it) projects inside the corners' hull. A pixel is drawn when its centre lies
  // inside the projection; one more pixel on each side absorbs rounding. Clamped to the
  // viewport, so the numbers stay in range however far away the box is.
  const GLint origin[2] = {viewport.x, viewport.y};
  const GLint size[2] = {viewport.width, viewport.height};
  GLint first[2];
  GLint extent[2];
  for (int axis = 0; axis < 2; ++axis) {
    const double from = std::max(std::floor(low[axis]) - 1.0, double(origin[axis]));
    const double to = std::min(std::ceil(high[axis]) + 1.0, double(origin[axis] + size[axis]));
    first[axis] = to > from ? static_cast<GLint>(from) : origin[axis];
    extent[axis] = to > from ? static_cast<GLint>(to - from) : 0;
  }
  return {first[0], first[1], extent[0], extent[1]};
}

CsgWindowRect productRect(const CsgProduct& product) {
  CsgWindowRect rect = viewportRect();
  // The product's points lie in every intersected primitive's box, so in the box they share,
  // which is often far smaller than what their rectangles share (long primitives crossing).
  BoundingBox shared;
  bool bounded = false;
  for (const CsgProductItem& item : product.items) {
    if (!item.intersected || !item.primitive) continue;
    rect = intersect(rect, windowRect(*item.primitive));
    BoundingBox box;
    item.primitive->boundingBox(box);
    if (!box.defined) continue;
    if (!bounded) {
      shared = box;
      bounded = true;
      continue;
    }
    shared.min = Vector(std::max(shared.min.x, box.min.x), std::max(shared.min.y, box.min.y),
                        std::max(shared.min.z, box.min.z));
    shared.max = Vector(std::min(shared.max.x, box.max.x), std::min(shared.max.y, box.max.y),
                        std::min(shared.max.z, box.max.z));
  }
  if (!bounded) return rect;
  // Boxes that share no point: the product has none.
  if (shared.min.x > shared.max.x || shared.min.y > shared.max.y || shared.min.z > shared.max.z) {
    return {};
  }
  return intersect(rect, windowRect(shared));
}

// Kept and put back by hand rather than with the attribute stack: llvmpipe was seen to lose
// the cull face mode of an enclosing attribute push when a scissor push was popped inside it.
CsgScissorScope::CsgScissorScope(const CsgWindowRect& rect) {
  enabled_ = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, box_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.width, rect.height);
}

CsgScissorScope::~CsgScissorScope() {
  glScissor(box_[0], box_[1], box_[2], box_[3]);
  if (!enabled_) glDisable(GL_SCISSOR_TEST);
}
