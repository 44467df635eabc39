// Torus around the z axis, centred on the origin, drawn with GLUT's torus.
#include "toolkit/shapes/GlutTorus.h"

#include <GL/glut.h>

#include <cmath>

#include "toolkit/framebuffer/VekGLScope.h"

GlutTorus::GlutTorus(bool solid, double innerRadius, double outerRadius, int sides, int rings)
    : VekShape(solid),
      innerRadius_(innerRadius),
      outerRadius_(outerRadius),
      sides_(sides),
      rings_(rings) {}

void GlutTorus::draw() {
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  geometry_.draw("GlutTorus",
                 {solid_ ? 1.0 : 0.0, innerRadius_, outerRadius_, double(sides_), double(rings_)},
                 [this] {
                   if (solid_) {
                     glutSolidTorus(innerRadius_, outerRadius_, sides_, rings_);
                   } else {
                     glutWireTorus(innerRadius_, outerRadius_, sides_, rings_);
                   }
                 });
}

void GlutTorus::boundingBox(BoundingBox& box) const {
  // Absolute values keep the box right for radii given with a sign.
  const double tube = std::fabs(innerRadius_);
  const double extent = std::fabs(outerRadius_) + tube;
  boundPoints(boxCorners(Vector(-extent, -extent, -tube), Vector(extent, extent, tube)), box);
}
