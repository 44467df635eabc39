// Pixel read-back helpers for the GL tests.
#include "tests/support/GLTestSupport.h"

#include <GL/glut.h>

#include <fstream>

namespace gltest {

namespace {
int theWindow = 0;
}

void setWindow(int id) {
  theWindow = id;
}

int window() {
  return theWindow;
}

std::vector<unsigned char> readRGB(int x, int y, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::vector<float> readDepth(int x, int y, int width, int height) {
  std::vector<float> depth(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  return depth;
}

std::vector<unsigned char> readStencil(int x, int y, int width, int height) {
  std::vector<unsigned char> stencil(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
  return stencil;
}

std::string saveFailureImage(const std::string& name, const std::vector<unsigned char>& rgb,
                             int width, int height) {
  const std::string file = name + ".failure.ppm";
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  // PPM rows run top-down; GL rows bottom-up.
  for (int row = height - 1; row >= 0; --row)
    out.write(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(row) * width * 3,
              width * 3);
  return file;
}

}  // namespace gltest
