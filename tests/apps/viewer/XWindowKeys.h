// An X server of a test's own, and key presses and clicks sent through it to another
// program's window, found by its title.
#ifndef TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H
#define TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H

#include <sys/types.h>

#include <string>

// A virtual X server (Xvfb) for one test. Tests that run side by side would otherwise share
// one display: a window found by its title could be another test's viewer, and the pointer
// one test moves would move under the other's menus.
class PrivateXServer {
 public:
  // Starts Xvfb on a display number it picks itself; display() is empty when it failed.
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":<number>", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Keeps X's own names (None, Bool, ...) out of the test sources, where they clash with
// GoogleTest's.
class XWindowKeys {
 public:
  // Connects to the display, or to the one that DISPLAY names when it is empty.
  explicit XWindowKeys(const std::string& display = "");
  ~XWindowKeys();
  XWindowKeys(const XWindowKeys&) = delete;
  XWindowKeys& operator=(const XWindowKeys&) = delete;

  bool connected() const { return display_ != nullptr; }
  // Looks for a window with this title; true once there is one, which later keys go to.
  bool find(const char* title);
  // A key press by its X key name ("F9", "q").
  void press(const char* keyName);
  // Moves the pointer to (x, y) of the window found and clicks a button there (1 left, 2
  // middle, 3 right), as a user does: through the XTEST extension, so that GLUT's menus see
  // the click as they see the user's.
  void click(int x, int y, int button);
  // Whether a pop-up menu is shown: GLUT shows its menus as override-redirect top-level
  // windows.
  bool menuShown();

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

#endif
