// Guards that bracket GL attribute, client attribute and matrix changes so a scope restores what it
// changed.
#ifndef TARNEL_TOOLKIT_FRAMEBUFFER_VEKGLSCOPE_H
#define TARNEL_TOOLKIT_FRAMEBUFFER_VEKGLSCOPE_H

#include <GL/gl.h>

// Pushes the given attribute groups; pops them when the scope ends.
class VekAttribScope {
 public:
  explicit VekAttribScope(GLbitfield mask) { glPushAttrib(mask); }
  ~VekAttribScope() { glPopAttrib(); }
  VekAttribScope(const VekAttribScope&) = delete;
  VekAttribScope& operator=(const VekAttribScope&) = delete;
};

// Pushes the given client attribute groups (pixel store modes, vertex arrays); pops them when
// the scope ends.
class VekClientAttribScope {
 public:
  explicit VekClientAttribScope(GLbitfield mask) { glPushClientAttrib(mask); }
  ~VekClientAttribScope() { glPopClientAttrib(); }
  VekClientAttribScope(const VekClientAttribScope&) = delete;
  VekClientAttribScope& operator=(const VekClientAttribScope&) = delete;
};

// Pushes the projection matrix and sets it to an orthographic box, then pushes the
// model-view matrix and loads the identity. Both are popped when the scope ends,
// which leaves the matrix mode at GL_MODELVIEW whatever it was before.
class VekOrthoScope {
 public:
  VekOrthoScope(double left, double right, double bottom, double top, double zNear, double zFar);
  ~VekOrthoScope();
  VekOrthoScope(const VekOrthoScope&) = delete;
  VekOrthoScope& operator=(const VekOrthoScope&) = delete;
};

#endif
