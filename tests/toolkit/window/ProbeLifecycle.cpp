// Probe scenarios for opening and closing windows, by key, menu and window manager.
#include <GL/glut.h>
#include <X11/keysym.h>

#include <memory>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutWindow.h"

namespace probe {

namespace {

// X window of the first window of a scenario, for a second one to watch.
unsigned long watchedXWindow = 0;

// Reports its life and whether it was the current GLUT window in onOpen and onClose.
// The window named "A" records its X window for a watching window.
class ReportingWindow : public GlutWindow {
 public:
  ReportingWindow(const char* name, int x)
      : GlutWindow(name, 120, 90, x, 10, GLUT_RGBA | GLUT_DOUBLE), name_(name) {}
  ~ReportingWindow() override { say("%s destroyed", name_); }

  void onOpen() override {
    say("%s onOpen current=%d", name_, glutGetWindow() == number());
    if (name_[0] == 'A') watchedXWindow = currentXWindow();
  }
  void onClose() override {
    say("%s onClose open=%d current=%d", name_, isOpen(), isOpen() && glutGetWindow() == number());
  }
  void onKeyboard(unsigned char key, int x, int y) override {
    say("%s key %d", name_, key);
    GlutWindow::onKeyboard(key, x, y);
  }

 protected:
  const char* name_;
};

// Closes itself with a key sent through the X server as soon as it is open.
class KeyClosingWindow : public ReportingWindow {
 public:
  KeyClosingWindow(const char* name, int x, unsigned long keysym)
      : ReportingWindow(name, x), keysym_(keysym) {}
  void onOpen() override {
    ReportingWindow::onOpen();
    sendKey(keysym_, 0);
  }
  // The default handler closes; a second close before the close step changes nothing.
  void onKeyboard(unsigned char key, int x, int y) override {
    ReportingWindow::onKeyboard(key, x, y);
    close();
    say("%s close pending=%d", name_, GlutMaster::pending());
  }

 private:
  unsigned long keysym_;
};

// Waits in idle processing until the X window of window A has gone, then closes
// itself through the close entry of its menu.
class WatchingWindow : public ReportingWindow {
 public:
  using ReportingWindow::ReportingWindow;
  void onOpen() override {
    ReportingWindow::onOpen();
    setIdle(true);
  }
  void onIdle() override {
    if (watchedXWindow == 0 || xWindowExists(watchedXWindow)) return;
    say("%s sees the X window of A gone, current=%d", name_, glutGetWindow() == number());
    setIdle(false);
    GlutMaster::menuCallback(menuClose);
  }
};

// After the window manager closed it, tries every per-window operation: none may reach
// GLUT, whose window is gone. Neither may a new open, since the object is about to be
// deleted.
class WindowManagerClosedWindow : public ReportingWindow {
 public:
  using ReportingWindow::ReportingWindow;
  void onOpen() override {
    ReportingWindow::onOpen();
    sendWindowManagerClose();
  }
  void onClose() override {
    ReportingWindow::onClose();
    postRedisplay();
    swapBuffers();
    position(1, 2);
    reshape(30, 40);
    setCursor(GLUT_CURSOR_WAIT);
    toggleFullScreen();
    prepareIdle();
    close();
    open();
    say("%s after operations: open=%d cursor=%d size=%dx%d full=%d", name_, isOpen(), cursor(),
        width(), height(), isFullScreen());
  }
};

}  // namespace

void lifecycle() {
  GlutWindow* w = new KeyClosingWindow("A", 10, XK_q);
  w->open();
  say("opened open=%d pending=%d", w->isOpen(), GlutMaster::pending());
}

void twoWindows() {
  (new KeyClosingWindow("A", 10, XK_Escape))->open();
  (new WatchingWindow("B", 200))->open();
}

void windowManagerClose(int windows) {
  (new WindowManagerClosedWindow("A", 10))->open();
  if (windows > 1) (new WatchingWindow("B", 200))->open();
}

void openUnique() {
  GlutMaster::openWindow(std::make_unique<KeyClosingWindow>("A", 10, XK_q));
  say("handed over pending=%d", GlutMaster::pending());
}

void openOnStack() {
  KeyClosingWindow w("A", 10, XK_q);
  GlutMaster::openWindow(&w);
  say("leaving the scope of the window");
}

void openTwice() {
  GlutWindow* w = new KeyClosingWindow("A", 10, XK_q);
  GlutMaster::openWindow(w);
  say("opened once");
  GlutMaster::openWindow(std::unique_ptr<GlutWindow>(w));
  say("opened twice");
}

}  // namespace probe
