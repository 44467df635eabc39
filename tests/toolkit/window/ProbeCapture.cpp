// Probe scenario for captures: F9, F10 and F11 and the capture menu values of a real window.
#include <GL/glut.h>
#include <X11/keysym.h>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutWindow.h"

namespace probe {

namespace {

// Draws green, stencil 5 and the far depth. The keys are real key presses sent through
// the X server, one after another; the menu values follow as selections of the window.
class CaptureWindow : public GlutWindow {
 public:
  CaptureWindow()
      : GlutWindow("captures", 30, 20, 10, 10,
                   GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL) {}
  void onDisplay() override {
    ++displays_;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClearStencil(5);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  void onReshape(int width, int height) override {
    GlutWindow::onReshape(width, height);
    if (started_) return;
    started_ = true;
    sendKey(keys_[0], 0);
  }
  void onSpecial(int key, int x, int y) override {
    const int before = displays_;
    GlutWindow::onSpecial(key, x, y);
    say("F%d: displays %d, next capture %d", key, displays_ - before, captureCount());
    if (++step_ < 5) {
      sendKey(keys_[step_], 0);
      return;
    }
    for (const int value : {menuSaveColor, menuSaveStencil, menuSaveDepth}) {
      GlutMaster::menuCallback(value);
      say("menu %x: next capture %d", value, captureCount());
    }
    close();
  }

 private:
  const unsigned long keys_[5] = {XK_F9, XK_F9, XK_F9, XK_F10, XK_F11};
  bool started_ = false;
  int displays_ = 0;
  int step_ = 0;
};

}  // namespace

void captures() {
  (new CaptureWindow)->open();
}

}  // namespace probe
