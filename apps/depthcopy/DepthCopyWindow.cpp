// The window of pellux: draws a depth ramp, copies its depth with glCopyPixels and shows
// which pixels survived the copy.
#include "apps/depthcopy/DepthCopyWindow.h"

#include <GL/gl.h>

#include <ctime>

#include "toolkit/color/VekColor.h"
#include "toolkit/data/GlInfo.h"
#include "toolkit/data/VekFont8x8.h"

namespace {

// RGB, double-buffered, with depth and stencil buffers.
constexpr int displayMode = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL;

// The local date and time as asctime writes it, line end included; empty when the
// clock cannot be read.
std::string dateLine() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  const char* text = local != nullptr ? std::asctime(local) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

std::string depthCopyText(const std::string& driver, const std::string& date) {
  return "Pellux\n"
         "By the tarnel developers\n"
         "No web site: see README.md in the tarnel sources\n"
         "\n\n"
         "Viewport top is zNear\n"
         "Viewport bottom is zFar\n"
         "\n"
         "Green pixels - correct copying.\n"
         "Red pixels - failed copying.\n"
         "\n\n" +
         driver + "\n\n" + date;
}

DepthCopyWindow::DepthCopyWindow()
    : GlutWindow("Pellux", 400, 400, 10, 10, displayMode), textBox_(font_, viewport()) {}

void DepthCopyWindow::onOpen() {
  font_.init(vekFont8x8, vekFont8x8Size);
  textBox_.setText(depthCopyText(glInfo(), dateLine()));
  textBox_.setBoxOutline(true);
  VekColor box = textBox_.boxColor();
  box.alpha() = 0.3;
  textBox_.setBoxColor(box);

  GlutMenu& save = leftMenu().newSubMenu();
  save.addEntry("RGB", menuSaveColor);
  save.addEntry("z-buffer", menuSaveDepth);
  leftMenu().addSubMenu("Save PPM", save);
  leftMenu().addEntry("Close", menuClose);
  leftMenu().attach();

  // The projection stays the identity: the ramp's depth is its z mapped onto [0, 1].
  glClearDepth(1.0);
  glDepthRange(0.0, 1.0);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
}

void drawDepthRamp() {
  glBegin(GL_POLYGON);
  glVertex3f(1.0f, 1.0f, -1.0f);
  glVertex3f(-1.0f, 1.0f, -1.0f);
  glVertex3f(-1.0f, -1.0f, 1.0f);
  glVertex3f(1.0f, -1.0f, 1.0f);
  glEnd();
}

void drawAndCopyDepthRamp(const VekViewport& v) {
  const int half = v.width / 2;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Left half, depth always written: the reference ramp in grey.
  glViewport(v.x, v.y, half, v.height);
  glDepthFunc(GL_ALWAYS);
  glColor4d(0.745098, 0.745098, 0.745098, 1.0);
  drawDepthRamp();

  // The raster position at the middle of the bottom edge takes the current colour, red:
  // every fragment of the copy below carries it.
  v.apply();
  glColor4d(1.0, 0.0, 0.0, 1.0);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2d(0.0, -1.0);
  glPopMatrix();
  // Not the copy's colour by GL's rule; an implementation that gives copied fragments the
  // current colour instead shows them in blue (Mesa's llvmpipe does).
  glColor4d(0.0, 0.0, 1.0, 1.0);

  // Copy, depth not equal to the cleared far plane: the left half's depth lands in the
  // right half with red, except where the copied depth is exactly 1.0.
  glDepthFunc(GL_NOTEQUAL);
  glCopyPixels(0, 0, half, v.height, GL_DEPTH);
}

void drawDepthCopyTest(const VekViewport& v) {
  drawAndCopyDepthRamp(v);
  const int half = v.width / 2;

  // Right half, depth equal: the ramp again in green, kept only where the copy was exact.
  glViewport(half, v.y, half, v.height);
  glColor4d(0.0, 1.0, 0.0, 1.0);
  glDepthFunc(GL_EQUAL);
  drawDepthRamp();
  v.apply();
}

void DepthCopyWindow::onDisplay() {
  drawDepthCopyTest(viewport());
  textBox_.draw();
}
