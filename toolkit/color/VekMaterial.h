// OpenGL material record that can be set in and read back from the current context.
#ifndef TARNEL_TOOLKIT_COLOR_VEKMATERIAL_H
#define TARNEL_TOOLKIT_COLOR_VEKMATERIAL_H

#include <GL/gl.h>

#include "toolkit/color/VekColor.h"

struct VekMaterial {
  // GL_FRONT, GL_BACK or GL_FRONT_AND_BACK.
  GLenum face = GL_FRONT_AND_BACK;
  VekColor ambient;
  VekColor diffuse;
  VekColor specular;
  VekColor emission;
  float shininess = 0.0f;

  // Black colours and shininess 0; when read is set, read() follows.
  explicit VekMaterial(GLenum materialFace, bool read = false);
  VekMaterial(const VekColor& ambientColor, const VekColor& diffuseColor,
              const VekColor& specularColor, const VekColor& emissionColor, float shininessValue,
              GLenum materialFace);

  // Queries the current material of face; GL_FRONT_AND_BACK queries the front face, since
  // glGetMaterialfv takes one face only.
  void read();
  // glMaterialfv of face for the four colours and the shininess.
  void set() const;
};

#endif
