// The window of pellux: draws a depth ramp, copies its depth with glCopyPixels and shows
// which pixels survived the copy.
#include "apps/depthcopy/DepthCopyWindow.h"

#include <GL/gl.h>

#include <cstdio>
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
         "Blue pixels - failed copying, in the current colour\n"
         "  where the copy does not take the raster colour.\n"
         "Black pixels - copied depth on the far plane.\n"
         "Grey pixels - the depth ramp that is copied.\n"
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

void DepthCopyWindow::onDisplay() {
  drawDepthCopyTest(viewport());
  // The first frame's count is the verdict: later frames redraw the same test.
  if (!toldVerdict_) {
    toldVerdict_ = true;
    std::printf("%s\n", depthCopyVerdict(countDepthCopy(viewport())).c_str());
    std::fflush(stdout);
  }
  textBox_.draw();
}
