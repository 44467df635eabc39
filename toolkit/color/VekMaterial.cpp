// OpenGL material record that can be set in and read back from the current context.
#include "toolkit/color/VekMaterial.h"

// Holds the four colours and the shininess of a material, exchanging them with the current OpenGL
// context through read() and set(), which both go by the stored face.
VekMaterial::VekMaterial(GLenum materialFace, bool read) : face(materialFace) {
  if (read) this->read();
}

VekMaterial::VekMaterial(const VekColor& ambientColor, const VekColor& diffuseColor,
                         const VekColor& specularColor, const VekColor& emissionColor,
                         float shininessValue, GLenum materialFace)
    : face(materialFace),
      ambient(ambientColor),
      diffuse(diffuseColor),
      specular(specularColor),
      emission(emissionColor),
      shininess(shininessValue) {}

void VekMaterial::read() {
  // Only the query is narrowed and face itself stays, so read() followed by set() on
  // GL_FRONT_AND_BACK gives the back face the front's values.
  const GLenum queried = face == GL_FRONT_AND_BACK ? GL_FRONT : face;
  ambient.readMaterial(queried, GL_AMBIENT);
  diffuse.readMaterial(queried, GL_DIFFUSE);
  specular.readMaterial(queried, GL_SPECULAR);
  emission.readMaterial(queried, GL_EMISSION);
  glGetMaterialfv(queried, GL_SHININESS, &shininess);
}

void VekMaterial::set() const {
  ambient.glMaterial(face, GL_AMBIENT);
  diffuse.glMaterial(face, GL_DIFFUSE);
  specular.glMaterial(face, GL_SPECULAR);
  emission.glMaterial(face, GL_EMISSION);
  // GL raises an error for a shininess outside 0 to 128 and keeps the old one.
  glMaterialfv(face, GL_SHININESS, &shininess);
}
