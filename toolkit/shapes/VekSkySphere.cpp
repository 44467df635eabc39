// Background sphere around the eye, coloured in bands by the angle from its +y pole.
#include "toolkit/shapes/VekSkySphere.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekColorScope.h"

VekSkySphere::VekSkySphere() : VekShape(true) {}

void VekSkySphere::draw() {
  if (!visible_ || colorMap_.size() < 2 || slices_ < 2) return;
  const VekViewport viewport(true);
  // The aspect ratio needs a height, and an empty viewport shows nothing anyway.
  if (viewport.width <= 0 || viewport.height <= 0) return;

  const VekMatrixScope projection(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fieldOfView_, static_cast<double>(viewport.width) / viewport.height, 0.1, 200.0);

  const VekMatrixScope modelView(GL_MODELVIEW);
  // The eye stays at the centre whatever the camera's position and zoom.
  Matrix view(GL_MODELVIEW_MATRIX);
  view[12] = 0.0;
  view[13] = 0.0;
  view[14] = 0.0;
  const double scale = std::sqrt(view[0] * view[0] + view[1] * view[1] + view[2] * view[2]);
  if (scale > 0.0) view *= matrixScale(1.0 / scale);
  view.glLoadMatrix();
  transformation_.glMultMatrix();

  {
    const VekColorScope colour;
    const VekAttribScope saved(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                               GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // From the centre the inside faces are the front faces.
    glEnable(GL_CULL_FACE);
    if (solid_) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glShadeModel(GL_SMOOTH);
    } else {
      glDisable(GL_BLEND);
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glShadeModel(GL_FLAT);
    }
    drawBands();
  }
}

void VekSkySphere::drawBands() const {
  const std::size_t s = static_cast<std::size_t>(slices_);
  // 2 pi in single precision. The last angle is the full turn, so the ring closes
  // on its first vertex and its last quad spans two steps.
  const double fullTurn = 6.2831855;
  std::vector<double> sines(s);
  std::vector<double> cosines(s);
  for (std::size_t k = 0; k < s; ++k) {
    const double angle =
        k + 1 < s ? static_cast<double>(k) * (fullTurn / static_cast<double>(s)) : fullTurn;
    sines[k] = std::sin(angle);
    cosines[k] = std::cos(angle);
  }
  glBegin(GL_QUADS);
  for (int entry = 0; entry + 1 < colorMap_.size(); ++entry) {
    const double a = colorMap_.key(entry);
    const double b = colorMap_.key(entry + 1);
    const VekColor upper = colorMap_.lookup(a);
    const VekColor lower = colorMap_.lookup(b);
    for (std::size_t k = 0; k + 1 < s; ++k) {
      upper.glColor();
      glVertex3f(static_cast<float>(std::sin(a) * sines[k]), static_cast<float>(std::cos(a)),
                 static_cast<float>(std::sin(a) * cosines[k]));
      glVertex3f(static_cast<float>(std::sin(a) * sines[k + 1]), static_cast<float>(std::cos(a)),
                 static_cast<float>(std::sin(a) * cosines[k + 1]));
      lower.glColor();
      glVertex3f(static_cast<float>(std::sin(b) * sines[k + 1]), static_cast<float>(std::cos(b)),
                 static_cast<float>(std::sin(b) * cosines[k + 1]));
      glVertex3f(static_cast<float>(std::sin(b) * sines[k]), static_cast<float>(std::cos(b)),
                 static_cast<float>(std::sin(b) * cosines[k]));
    }
  }
  glEnd();
}
