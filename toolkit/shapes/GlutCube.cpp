// Cube centred on the origin, drawn with GLUT's cube.
#include "toolkit/shapes/GlutCube.h"

#include <GL/glut.h>

#include <ostream>

#include "toolkit/framebuffer/VekGLScope.h"

// Draws, measures and exports a cube described by an edge length and the inherited transformation.
// Drawing applies placement and colour outside the prepared geometry, which is keyed by the solid
// flag and size alone.
GlutCube::GlutCube(bool solid, double size) : VekShape(solid), size_(size) {}

GlutCube::GlutCube(bool solid, const Vector& a, const Vector& b) : VekShape(solid), size_(1.0) {
  Vector extent = b - a;
  extent.abs();
  // Scaling must come first, or the centre would be scaled too. Corners (0,0,0) and (2,4,6) give
  // extent (2,4,6) and centre (1,2,3).
  transformation_ = matrixScale(extent) * matrixTranslate((a + b) / 2.0);
}

void GlutCube::draw() {
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  geometry_.draw("GlutCube", {solid_ ? 1.0 : 0.0, size_}, [this] {
    if (solid_) {
      glutSolidCube(size_);
    } else {
      glutWireCube(size_);
    }
  });
}

double GlutCube::volume() const {
  return size_ * size_ * size_;
}

void GlutCube::boundingBox(BoundingBox& box) const {
  const double h = size_ * 0.5;
  boundPoints(boxCorners(Vector(-h, -h, -h), Vector(h, h, h)), box);
}

bool GlutCube::povray(std::ostream& out) const {
  const double h = size_ * 0.5;
  out << "box { " << Vector(h, h, h) << ", " << Vector(-h, -h, -h) << '\n';
  povrayClose(out);
  return true;
}
