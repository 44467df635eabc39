// Cone standing on the xy-plane with its apex on the z axis, drawn with GLU and GLUT.
#include "toolkit/shapes/GlutCone.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <memory>

#include "toolkit/framebuffer/VekGLScope.h"

GlutCone::GlutCone(bool solid, double base, double height, int slices, int stacks, bool closed)
    : VekShape(solid),
      base_(base),
      height_(height),
      slices_(slices),
      stacks_(stacks),
      closed_(closed) {}

void GlutCone::draw() {
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  geometry_.draw(
      "GlutCone",
      {solid_ ? 1.0 : 0.0, base_, height_, double(slices_), double(stacks_), closed_ ? 1.0 : 0.0},
      [this] { issueGeometry(); });
}

void GlutCone::issueGeometry() const {
  if (!solid_) {
    glutWireCone(base_, height_, slices_, stacks_);
    return;
  }
  const std::unique_ptr<GLUquadric, void (*)(GLUquadric*)> quadric(gluNewQuadric(),
                                                                   gluDeleteQuadric);
  // GLU returns null only when it cannot allocate; then there is nothing to draw with.
  if (!quadric) return;
  // The mantle is GLU's open cone, not freeglut's solid cone: that one already closes its
  // base, and with the base disk added here a ray through the base would cross three
  // surfaces, which breaks the renderers' parity counts.
  gluQuadricDrawStyle(quadric.get(), GLU_FILL);
  gluQuadricNormals(quadric.get(), GLU_SMOOTH);
  gluQuadricOrientation(quadric.get(), GLU_OUTSIDE);
  gluCylinder(quadric.get(), base_, 0.0, height_, slices_, stacks_);
  if (closed_) {
    // Inside orientation turns the disk at the base to face -z, out of the cone.
    gluQuadricOrientation(quadric.get(), GLU_INSIDE);
    gluDisk(quadric.get(), 0.0, base_, slices_, stacks_);
  }
}

double GlutCone::volume() const {
  return 1.0471975511965976 * base_ * base_ * height_;
}

void GlutCone::boundingBox(BoundingBox& box) const {
  boundPoints({{-base_, -base_, 0.0},
               {base_, -base_, 0.0},
               {-base_, base_, 0.0},
               {base_, base_, 0.0},
               {0.0, 0.0, height_}},
              box);
}
