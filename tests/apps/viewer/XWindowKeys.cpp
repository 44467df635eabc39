// Key presses sent through the X server to another program's window, found by its title.
#include "tests/apps/viewer/XWindowKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

Display* asDisplay(void* display) {
  return static_cast<Display*>(display);
}

// The first window below parent, depth first, with the title; 0 for none.
Window findWindow(Display* display, Window parent, const char* title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    if (found == 0) found = findWindow(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XWindowKeys::XWindowKeys() : display_(XOpenDisplay(nullptr)) {}

XWindowKeys::~XWindowKeys() {
  if (display_ != nullptr) XCloseDisplay(asDisplay(display_));
}

bool XWindowKeys::find(const char* title) {
  Display* display = asDisplay(display_);
  window_ = findWindow(display, DefaultRootWindow(display), title);
  return window_ != 0;
}

void XWindowKeys::press(const char* keyName) {
  Display* display = asDisplay(display_);
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window_;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName));
  XSendEvent(display, window_, True, KeyPressMask, &event);
  XFlush(display);
}
