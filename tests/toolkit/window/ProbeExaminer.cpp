// Probe scenario for the examiner's mouse mode 1: right-button drags with modifier keys.
#include <GL/glut.h>
#include <X11/X.h>

#include <iterator>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutWindowExaminer.h"

namespace probe {

namespace {

struct Drag {
  const char* name;
  unsigned int modifiers;
};

const Drag drags[] = {
    {"right", 0},
    {"right+shift", ShiftMask},
    {"right+ctrl", ControlMask},
    {"right+ctrl+shift", ControlMask | ShiftMask},
    {"right+alt", Mod1Mask},
    {"right+shift+alt", ShiftMask | Mod1Mask},
};

// What one drag did to an identity view (pick point at the origin).
const char* describe(const Matrix& m) {
  const bool turned = m[1] != 0 || m[2] != 0 || m[4] != 0 || m[6] != 0 || m[8] != 0 || m[9] != 0;
  if (turned)
    return m[2] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0 ? "turn about the view axis" : "turn";
  if (m[0] != 1) return "zoom";
  if (m[12] != 0 || m[13] != 0) return m[14] == 0 ? "pan across" : "pan in all directions";
  return m[14] != 0 ? "pan along the view axis" : "nothing";
}

// Each drag is a real press, move and release of the right button with the drag's
// modifier keys held, sent through the X server; every release resets the view.
class ExaminerWindow : public GlutWindowExaminer {
 public:
  ExaminerWindow() : GlutWindowExaminer("examiner", 200, 150, 10, 10, GLUT_RGBA | GLUT_DOUBLE) {
    setMouseMode(1);
  }
  void onReshape(int width, int height) override {
    GlutWindowExaminer::onReshape(width, height);
    if (started_) return;
    started_ = true;
    cursorBefore_ = cursor();
    sendButtonPress(Button3, drags[step_].modifiers);
  }
  void onMouse(int button, int state, int x, int y) override {
    GlutWindowExaminer::onMouse(button, state, x, y);
    const Drag& drag = drags[step_];
    if (state == GLUT_DOWN) {
      sendMotion(x + 10, y + 20, Button3Mask | drag.modifiers);
      return;
    }
    say("%s released: cursor restored=%d", drag.name, cursor() == cursorBefore_);
    setViewMatrix(MatrixIdentity);
    if (++step_ < static_cast<int>(std::size(drags)))
      sendButtonPress(Button3, drags[step_].modifiers);
    else
      close();
  }
  void onMotion(int x, int y) override {
    GlutWindowExaminer::onMotion(x, y);
    const Drag& drag = drags[step_];
    say("%s: %s, cursor %d", drag.name, describe(viewMatrix()), cursor());
    sendButtonRelease(Button3, Button3Mask | drag.modifiers);
  }

 private:
  bool started_ = false;
  int cursorBefore_ = 0;
  int step_ = 0;
};

}  // namespace

void examinerModifiers() {
  (new ExaminerWindow)->open();
}

}  // namespace probe
