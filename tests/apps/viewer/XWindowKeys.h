// Key presses and clicks sent through the X server to another program's window, found by
// its title.
#ifndef TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H
#define TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H

#include <string>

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
  bool menuShown() { return menusShown() > 0; }
  // How many menus are shown: the open menu and the sub-menus open from it.
  int menusShown();
  // Moves the pointer onto the middle of entry (0 first) of the last menu opened, which
  // has entries entries of equal height; false when no menu is shown.
  bool pointAtEntry(int entry, int entries);
  // Clicks the left button where the pointer is.
  void clickHere();

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

#endif
