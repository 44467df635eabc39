// Key presses and clicks sent through the X server to another program's window, found by
// its title.
#include "tests/apps/viewer/XWindowKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The header keeps the connection as a void pointer, so each method that talks to the server casts
// it back here first.
Display* asDisplay(void* display) {
  return static_cast<Display*>(display);
}

// The first window below parent, depth first, with the title; 0 for none.
Window findWindow(Display* display, Window parent, const char* title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // A zero return means the query failed, for instance because the window has just gone, and then
  // there is no child list to free.
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    // Xlib allocates the name, so it is freed whether or not it matches.
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    // A child's own title is tested before its descendants are searched. The loop ends on a match
    // instead of returning, so that every level of the recursion still frees its child list.
    if (found == 0) found = findWindow(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Xlib's default handler ends the process on any error; a window that went away with its
// program (a viewer that ended early) must fail the test's checks instead.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XWindowKeys::XWindowKeys(const std::string& display)
    : display_(XOpenDisplay(display.empty() ? nullptr : display.c_str())) {
  // The handler applies to the whole process, not just to this connection.
  XSetErrorHandler(ignoreError);
}

XWindowKeys::~XWindowKeys() {
  if (display_ != nullptr) XCloseDisplay(asDisplay(display_));
}

bool XWindowKeys::find(const char* title) {
  Display* display = asDisplay(display_);
  // A failed search also stores 0, so a window found earlier is forgotten.
  window_ = findWindow(display, DefaultRootWindow(display), title);
  return window_ != 0;
}

void XWindowKeys::press(const char* keyName) {
  Display* display = asDisplay(display_);
  // Zeroing leaves the modifier state empty and the time at CurrentTime, so the key arrives as a
  // plain, unshifted press.
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window_;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName));
  // The event goes straight to the window, whatever has the keyboard focus. With propagation on,
  // it passes to an ancestor if no client selected key presses on the window itself.
  XSendEvent(display, window_, True, KeyPressMask, &event);
  XFlush(display);
}

void XWindowKeys::click(int x, int y, int button) {
  Display* display = asDisplay(display_);
  int screenX = 0, screenY = 0;
  Window child = 0;
  // XTEST places the pointer in root coordinates, so the window's own (x, y) is converted first.
  XTranslateCoordinates(display, window_, DefaultRootWindow(display), x, y, &screenX, &screenY,
                        &child);
  const auto number = static_cast<unsigned int>(button);
  XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
  XTestFakeButtonEvent(display, number, True, CurrentTime);
  XTestFakeButtonEvent(display, number, False, CurrentTime);
  XFlush(display);
}

namespace {

// The shown menus, in stacking order: a sub-menu opens above its parent.
std::vector<Window> menuWindows(Display* display) {
  std::vector<Window> menus;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Override-redirect windows are not reparented by a window manager, so the root's direct
  // children are enough. The server lists them bottom to top.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return menus;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.override_redirect)
      menus.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return menus;
}

}  // namespace

int XWindowKeys::menusShown() {
  return static_cast<int>(menuWindows(asDisplay(display_)).size());
}

bool XWindowKeys::pointAtEntry(int entry, int entries) {
  Display* display = asDisplay(display_);
  const std::vector<Window> menus = menuWindows(display);
  if (menus.empty()) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, menus.back(), &attributes) == 0) return false;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, menus.back(), DefaultRootWindow(display), 0, 0, &x, &y, &child);
  // The middle of the entry lies at (2 * entry + 1) / (2 * entries) of the height: entry 1 of 4 in
  // a menu 100 high gives 100 * 3 / 8 = 37. Multiplying first keeps the integer division from
  // cutting the fraction to 0, and entries must not be 0.
  XTestFakeMotionEvent(display, -1, x + attributes.width / 2,
                       y + attributes.height * (2 * entry + 1) / (2 * entries), CurrentTime);
  XFlush(display);
  return true;
}

void XWindowKeys::clickHere() {
  Display* display = asDisplay(display_);
  // No motion is sent, so the click lands where pointAtEntry or click last left the pointer.
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}
