// Guard that keeps the current GL colour across a scope that sets its own.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKCOLORSCOPE_H
#define TARNEL_TOOLKIT_SHAPES_VEKCOLORSCOPE_H

#include <GL/gl.h>

// Reads the current colour and sets it again when the scope ends. Pushing
// GL_CURRENT_BIT does not do: Mesa 22 lets a colour that was set inside the scope,
// and not yet used, overwrite the one glPopAttrib restored.
class VekColorScope {
 public:
  VekColorScope() { glGetDoublev(GL_CURRENT_COLOR, colour_); }
  ~VekColorScope() { glColor4dv(colour_); }
  VekColorScope(const VekColorScope&) = delete;
  VekColorScope& operator=(const VekColorScope&) = delete;

 private:
  GLdouble colour_[4] = {0.0, 0.0, 0.0, 1.0};
};

#endif
