// Key presses sent through the X server to another program's window, found by its title.
#ifndef TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H
#define TARNEL_TESTS_APPS_VIEWER_XWINDOWKEYS_H

// Keeps X's own names (None, Bool, ...) out of the test sources, where they clash with
// GoogleTest's.
class XWindowKeys {
 public:
  // Connects to the display that DISPLAY names.
  XWindowKeys();
  ~XWindowKeys();
  XWindowKeys(const XWindowKeys&) = delete;
  XWindowKeys& operator=(const XWindowKeys&) = delete;

  bool connected() const { return display_ != nullptr; }
  // Looks for a window with this title; true once there is one, which later keys go to.
  bool find(const char* title);
  // A key press by its X key name ("F9", "q").
  void press(const char* keyName);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

#endif
