// Probe scenarios for event routing: modifier flags, full screen, display and reshape.
#include <GL/glut.h>
#include <X11/X.h>
#include <X11/keysym.h>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutWindow.h"

namespace probe {

namespace {

// A chain of real key and mouse events with modifiers, and menu selections in between
// that must leave the flags alone. The selections are made from idle processing, outside
// any input event, as GLUT delivers them. Ends with Q, which the default handler closes on.
class ModifierWindow : public GlutWindow {
 public:
  ModifierWindow() : GlutWindow("modifiers", 120, 90, 10, 10, GLUT_RGBA | GLUT_DOUBLE) {}
  void onOpen() override { sendKey(XK_a, ShiftMask); }
  void onClose() override { say("onClose"); }
  void onKeyboard(unsigned char key, int x, int y) override {
    report("key", key);
    if (key == 'A') selectMenu(7);
    if (key == 'b') sendKey(XK_F1, ShiftMask);
    GlutWindow::onKeyboard(key, x, y);
  }
  void onSpecial(int key, int x, int y) override {
    report("special", key);
    sendKey(XK_q, ShiftMask);
    GlutWindow::onSpecial(key, x, y);
  }
  void onMouse(int button, int state, int, int) override {
    report("mouse", button * 10 + state);
    selectMenu(8);
  }
  void onIdle() override {
    setIdle(false);
    GlutMaster::menuCallback(menuValue_);
  }
  void onMenu(int value) override {
    report("menu", value);
    if (value == 7) sendButtonPress(Button1, ControlMask | Mod1Mask);
    if (value == 8) sendKey(XK_b, 0);
    GlutWindow::onMenu(value);
  }

 private:
  void selectMenu(int value) {
    menuValue_ = value;
    setIdle(true);
  }
  void report(const char* what, int value) {
    say("%s %d shift=%d ctrl=%d alt=%d", what, value, shift(), ctrl(), alt());
  }

  int menuValue_ = 0;
};

// Tab into full screen and Tab back, following the reshapes GLUT reports.
class FullScreenWindow : public GlutWindow {
 public:
  FullScreenWindow() : GlutWindow("full screen", 200, 150, 40, 30, GLUT_RGBA | GLUT_DOUBLE) {}
  void onKeyboard(unsigned char key, int x, int y) override {
    say("key %d", key);
    GlutWindow::onKeyboard(key, x, y);
    say("full=%d", isFullScreen());
  }
  void onReshape(int width, int height) override {
    GlutWindow::onReshape(width, height);
    const bool screenSized =
        width == glutGet(GLUT_SCREEN_WIDTH) && height == glutGet(GLUT_SCREEN_HEIGHT);
    if (stage_ == 0 && width == 200 && height == 150) {
      ++stage_;
      say("reshape 200x150 at %d,%d", GlutMaster::get(this, GLUT_WINDOW_X),
          GlutMaster::get(this, GLUT_WINDOW_Y));
      sendKey(XK_Tab, 0);
    } else if (stage_ == 1 && screenSized) {
      ++stage_;
      say("reshape to the screen size, width()=%d", this->width() == width);
      sendKey(XK_Tab, 0);
    } else if (stage_ == 2 && width == 200 && height == 150) {
      ++stage_;
      say("reshape 200x150 at %d,%d", GlutMaster::get(this, GLUT_WINDOW_X),
          GlutMaster::get(this, GLUT_WINDOW_Y));
      close();
    }
  }

 private:
  int stage_ = 0;
};

// Reports the first reshape and display cycle, and what the X server shows before and
// after the default post-display step.
class DisplayWindow : public GlutWindow {
 public:
  DisplayWindow() : GlutWindow("display", 64, 48, 10, 10, GLUT_RGBA | GLUT_DOUBLE) {}
  void onReshape(int width, int height) override {
    GlutWindow::onReshape(width, height);
    GLint v[4] = {-1, -1, -1, -1};
    glGetIntegerv(GL_VIEWPORT, v);
    say("reshape %dx%d: size %dx%d, viewport %d %d %d %d, GL viewport %d %d %d %d", width, height,
        this->width(), this->height(), viewport().x, viewport().y, viewport().width,
        viewport().height, v[0], v[1], v[2], v[3]);
  }
  void onPreDisplay() override {
    if (!done_) say("pre-display");
  }
  void onDisplay() override {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    if (!done_) say("display");
  }
  void onPostDisplay() override {
    if (done_) {
      GlutWindow::onPostDisplay();
      return;
    }
    done_ = true;
    say("post-display, shown before: %06lx", shownPixel(3, 3));
    GlutWindow::onPostDisplay();
    say("shown after: %06lx", shownPixel(3, 3));
    close();
  }

 private:
  bool done_ = false;
};

}  // namespace

void modifiers() {
  (new ModifierWindow)->open();
}

void fullScreen() {
  (new FullScreenWindow)->open();
}

void display() {
  (new DisplayWindow)->open();
}

}  // namespace probe
