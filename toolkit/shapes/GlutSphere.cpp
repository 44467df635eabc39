// Sphere centred on the origin, drawn with GLUT's sphere.
#include "toolkit/shapes/GlutSphere.h"

#include <GL/glut.h>

#include <ostream>

#include "toolkit/framebuffer/VekGLScope.h"

// Draws, measures, tests and exports a sphere held as a radius in local coordinates plus the
// inherited transformation. Drawing multiplies that transformation onto the GL matrix, whereas the
// point test applies its inverse to the point.
GlutSphere::GlutSphere(bool solid, double radius, int slices, int stacks)
    : VekShape(solid), radius_(radius), slices_(slices), stacks_(stacks) {}

void GlutSphere::draw() {
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  geometry_.draw("GlutSphere", {solid_ ? 1.0 : 0.0, radius_, double(slices_), double(stacks_)},
                 [this] {
                   if (solid_) {
                     glutSolidSphere(radius_, slices_, stacks_);
                   } else {
                     glutWireSphere(radius_, slices_, stacks_);
                   }
                 });
}

double GlutSphere::volume() const {
  return 4.1887902047863905 * radius_ * radius_ * radius_;
}

bool GlutSphere::inside(const Vector& point) const {
  // Comparing squares avoids a root. With radius 2 and a translation by (5,0,0), the point (6,0,0)
  // maps back to (1,0,0), and 1 < 4 puts it inside.
  return (transformation_.inverse() * point).norm() < radius_ * radius_;
}

void GlutSphere::boundingBox(BoundingBox& box) const {
  const Vector extent(radius_, radius_, radius_);
  boundPoints(boxCorners(-extent, extent), box);
}

bool GlutSphere::povray(std::ostream& out) const {
  out << "sphere { " << VectorZero << ", " << radius_ << '\n';
  povrayClose(out);
  return true;
}
