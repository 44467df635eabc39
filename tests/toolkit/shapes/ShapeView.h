// The view the shape GL tests draw in, and the image they read back from it.
#ifndef TARNEL_TESTS_TOOLKIT_SHAPES_SHAPEVIEW_H
#define TARNEL_TESTS_TOOLKIT_SHAPES_SHAPEVIEW_H

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace shapeview {

// A 64 x 64 viewport looking down -z at the square [-2, 2]^2: 16 pixels per unit,
// the origin at the corner of four pixels in the middle.
constexpr int kSize = 64;
constexpr double kPixelsPerUnit = 16.0;
constexpr double kPi = 3.141592653589793;

// Loads that view, unlit, without depth test or culling, filled polygons, white
// colour, and clears the colour buffer to black.
inline void setUpView() {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3d(1.0, 1.0, 1.0);
}

// The RGB pixels of the view, addressed by points of the view; black is uncovered.
struct Image {
  std::vector<unsigned char> rgb;

  // The pixel whose square holds the point (x, y) of the view.
  const unsigned char* at(double x, double y) const {
    const int column = static_cast<int>(std::floor((x + 2.0) * kPixelsPerUnit));
    const int row = static_cast<int>(std::floor((y + 2.0) * kPixelsPerUnit));
    return &rgb[(static_cast<std::size_t>(row) * kSize + column) * 3];
  }
  bool covered(double x, double y) const {
    const unsigned char* p = at(x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
  }
  int coverage() const {
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      count += (rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0) ? 1 : 0;
    }
    return count;
  }
};

}  // namespace shapeview

#endif
