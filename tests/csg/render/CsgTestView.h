// The view the CSG render GL tests draw in, and small shapes whose depth complexity is known.
#ifndef TARNEL_TESTS_CSG_RENDER_CSGTESTVIEW_H
#define TARNEL_TESTS_CSG_RENDER_CSGTESTVIEW_H

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/shapes/VekShape.h"

namespace csgview {

// A 64 x 64 viewport looking down -z at the square [-2, 2]^2 (16 pixels per unit), eye
// depths -10 to 10, with the clean state of pixelexpect::resetState and depth test on,
// as the viewer draws.
constexpr int kSize = 64;

inline void setUpView() {
  pixelexpect::resetState();
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}

// The pixel of the view that holds the point (x, y), as an index into a read-back image.
inline std::size_t pixelAt(double x, double y) {
  const int column = static_cast<int>(std::floor((x + 2.0) * 16.0));
  const int row = static_cast<int>(std::floor((y + 2.0) * 16.0));
  return static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column);
}

// Squares facing the viewer, stacked at decreasing depth: square i covers the view from
// x = -2 + i * step to the right edge, so the column band i holds i squares.
class StepSquares : public VekShape {
 public:
  StepSquares(int count, double step) : VekShape(true), count_(count), step_(step) {}
  void draw() override {
    glBegin(GL_QUADS);
    for (int i = 1; i <= count_; ++i) {
      const double left = -2.0 + i * step_;
      const double z = 0.01 * i;
      glVertex3d(left, -2.0, z);
      glVertex3d(2.0, -2.0, z);
      glVertex3d(2.0, 2.0, z);
      glVertex3d(left, 2.0, z);
    }
    glEnd();
  }

 private:
  int count_;
  double step_;
};

}  // namespace csgview

#endif
