// OpenGL light source record that can be set in and read back from the current context.
#include "toolkit/color/VekLight.h"

// Mirrors the parameters of one OpenGL light in a plain record. read() fills the record from the
// current context and set() sends it back, both addressing the light by the stored name, so a
// context must be current for either. Changes to the fields reach OpenGL only at the next set().
VekLight::VekLight(GLenum lightName, bool read) : light(lightName) {
  if (read) this->read();
}

void VekLight::read() {
  enabled = glIsEnabled(light) == GL_TRUE;
  ambient.readLight(light, GL_AMBIENT);
  diffuse.readLight(light, GL_DIFFUSE);
  specular.readLight(light, GL_SPECULAR);
  GLfloat values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // GL returns the position in eye coordinates, so a later set() reproduces it only under an
  // identity modelview matrix.
  glGetLightfv(light, GL_POSITION, values);
  position = Vector(values[0], values[1], values[2]);
  glGetLightfv(light, GL_SPOT_DIRECTION, values);
  spotDirection = Vector(values[0], values[1], values[2]);
  glGetLightfv(light, GL_SPOT_EXPONENT, &spotExponent);
  glGetLightfv(light, GL_SPOT_CUTOFF, &spotCutoff);
  glGetLightfv(light, GL_CONSTANT_ATTENUATION, &constant);
  glGetLightfv(light, GL_LINEAR_ATTENUATION, &linear);
  glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &quadratic);
}

void VekLight::set() const {
  // The parameters below are sent for a disabled light as well; GL keeps them for when it is
  // enabled.
  if (enabled) {
    glEnable(light);
  } else {
    glDisable(light);
  }
  ambient.glLight(light, GL_AMBIENT);
  diffuse.glLight(light, GL_DIFFUSE);
  specular.glLight(light, GL_SPECULAR);
  const GLfloat place[4] = {static_cast<GLfloat>(position.x), static_cast<GLfloat>(position.y),
                            static_cast<GLfloat>(position.z), 1.0f};
  glLightfv(light, GL_POSITION, place);
  // GL reads three values for the spot direction, so the fourth has no effect.
  const GLfloat direction[4] = {static_cast<GLfloat>(spotDirection.x),
                                static_cast<GLfloat>(spotDirection.y),
                                static_cast<GLfloat>(spotDirection.z), 1.0f};
  glLightfv(light, GL_SPOT_DIRECTION, direction);
  glLightf(light, GL_SPOT_EXPONENT, spotExponent);
  glLightf(light, GL_SPOT_CUTOFF, spotCutoff);
  glLightf(light, GL_CONSTANT_ATTENUATION, constant);
  glLightf(light, GL_LINEAR_ATTENUATION, linear);
  glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic);
}
