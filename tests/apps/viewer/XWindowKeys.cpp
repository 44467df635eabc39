// An X server of a test's own, and key presses and clicks sent through it to another
// program's window, found by its title.
#include "tests/apps/viewer/XWindowKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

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

// Xlib's default handler ends the process on any error; a window that went away with its
// program (a viewer that ended early) must fail the test's checks instead.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

PrivateXServer::PrivateXServer() {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The server ends with the test, also when the test is killed, and holds none of the
    // test's output open.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(ready[1]);
    // -noreset: the server would reset when its last client leaves, and a client that
    // connects during the reset fails.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  // Xvfb writes its display number once it accepts clients. Generous for a loaded machine.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string number;
  while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
    pollfd wait{ready[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number += c;
  }
  close(ready[0]);
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

XWindowKeys::XWindowKeys(const std::string& display)
    : display_(XOpenDisplay(display.empty() ? nullptr : display.c_str())) {
  XSetErrorHandler(ignoreError);
}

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

void XWindowKeys::click(int x, int y, int button) {
  Display* display = asDisplay(display_);
  int screenX = 0, screenY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window_, DefaultRootWindow(display), x, y, &screenX, &screenY,
                        &child);
  const auto number = static_cast<unsigned int>(button);
  XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
  XTestFakeButtonEvent(display, number, True, CurrentTime);
  XTestFakeButtonEvent(display, number, False, CurrentTime);
  XFlush(display);
}

bool XWindowKeys::menuShown() {
  Display* display = asDisplay(display_);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    shown = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.override_redirect;
  }
  if (children != nullptr) XFree(children);
  return shown;
}
