// OpenGL driver description for the text pages and the diagnostic.
#include "toolkit/data/GlInfo.h"

#include <GL/gl.h>

namespace {

// glGetString gives null when it fails (for instance without a current context).
std::string glString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool glFlag(GLenum name) {
  GLboolean value = GL_FALSE;
  glGetBooleanv(name, &value);
  return value != GL_FALSE;
}

int glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

std::string glInfo() {
  std::string info;
  info += "          Vendor : " + glString(GL_VENDOR) + "\n";
  info += "        Renderer : " + glString(GL_RENDERER) + "\n";
  info += "         Version : " + glString(GL_VERSION) + "\n";
  info +=
      std::string("Double-buffering : ") + (glFlag(GL_DOUBLEBUFFER) ? "" : "not ") + "supported.\n";
  info += std::string("       RGBA mode : ") + (glFlag(GL_RGBA_MODE) ? "" : "not ") + "enabled.\n";
  info += "    Depth buffer : " + std::to_string(glInteger(GL_DEPTH_BITS)) + " bit-planes.\n";
  info += "  Stencil buffer : " + std::to_string(glInteger(GL_STENCIL_BITS)) + " bit-planes.";
  return info;
}
