// Cylinder standing on the xy-plane along z, drawn with GLU quadrics.
#include "toolkit/shapes/GlutCylinder.h"

#include <GL/glu.h>

#include <memory>
#include <ostream>

#include "toolkit/framebuffer/VekGLScope.h"

GlutCylinder::GlutCylinder(bool solid, double radius, double height, int slices, int stacks,
                           int loops)
    : VekShape(solid),
      radius_(radius),
      height_(height),
      slices_(slices),
      stacks_(stacks),
      loops_(loops) {}

void GlutCylinder::draw() {
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  geometry_.draw(
      "GlutCylinder",
      {solid_ ? 1.0 : 0.0, radius_, height_, double(slices_), double(stacks_), double(loops_)},
      [this] { issueGeometry(); });
}

void GlutCylinder::issueGeometry() const {
  const std::unique_ptr<GLUquadric, void (*)(GLUquadric*)> quadric(gluNewQuadric(),
                                                                   gluDeleteQuadric);
  // GLU returns null only when it cannot allocate; then there is nothing to draw with.
  if (!quadric) return;
  gluQuadricDrawStyle(quadric.get(), solid_ ? GLU_FILL : GLU_SILHOUETTE);
  gluQuadricNormals(quadric.get(), GLU_SMOOTH);
  gluQuadricOrientation(quadric.get(), GLU_OUTSIDE);
  gluCylinder(quadric.get(), radius_, radius_, height_, slices_, stacks_);
  if (solid_) {
    // A disk faces +z; inside orientation turns the bottom cap to face -z, and the half
    // turn about y turns the same disk at the top to face +z. The turn is part of the
    // geometry (and of its display list); the caller's matrix push brackets it.
    gluQuadricOrientation(quadric.get(), GLU_INSIDE);
    gluDisk(quadric.get(), 0.0, radius_, slices_, loops_);
    glTranslatef(0.0f, 0.0f, static_cast<GLfloat>(height_));
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    gluDisk(quadric.get(), 0.0, radius_, slices_, loops_);
  }
}

double GlutCylinder::volume() const {
  return 3.141592653589793 * radius_ * radius_ * height_;
}

void GlutCylinder::boundingBox(BoundingBox& box) const {
  boundPoints(boxCorners(Vector(-radius_, -radius_, 0.0), Vector(radius_, radius_, height_)), box);
}

bool GlutCylinder::povray(std::ostream& out) const {
  out << "cylinder { " << VectorZero << ", " << Vector(0.0, 0.0, height_) << ", " << radius_
      << '\n';
  povrayClose(out);
  return true;
}
