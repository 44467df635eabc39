// OpenGL light source record that can be set in and read back from the current context.
#ifndef TARNEL_TOOLKIT_COLOR_VEKLIGHT_H
#define TARNEL_TOOLKIT_COLOR_VEKLIGHT_H

#include <GL/gl.h>

#include "toolkit/color/VekColor.h"
#include "toolkit/math/Vector.h"

struct VekLight {
  // GL_LIGHT0 to GL_LIGHT7.
  GLenum light = GL_LIGHT0;
  bool enabled = false;
  VekColor ambient{0.0, 0.0, 0.0, 1.0};
  VekColor diffuse{1.0, 1.0, 1.0, 1.0};
  VekColor specular{1.0, 1.0, 1.0, 1.0};
  Vector position{0.0, 0.0, 1.0};
  Vector spotDirection{0.0, 0.0, -1.0};
  float spotExponent = 0.0f;
  float spotCutoff = 180.0f;
  // Attenuation factors.
  float constant = 1.0f;
  float linear = 0.0f;
  float quadratic = 0.0f;

  // The defaults above; when read is set, read() follows.
  explicit VekLight(GLenum lightName, bool read = false);

  // Reads the state of light from the current context; position and spot direction keep x, y
  // and z and drop the fourth value.
  void read();
  // Enables or disables light and sets all its parameters. The position is always sent with
  // w = 1, so the light is positional; it is transformed by the current modelview matrix.
  void set() const;
};

#endif
