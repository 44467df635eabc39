// Runs pellux as a user would: starts it, picks a menu entry with real pointer events
// through the X server, closes it with Esc, and reports what it printed and its status.
#include "tests/apps/depthcopy/PelluxDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace pellux {

namespace {

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Polls until done() holds, for at most milliseconds; the result is done()'s last answer.
bool waitFor(int milliseconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pause(20);
  }
  return true;
}

// Xlib's default handler ends the process on any error, such as a window that closed between
// listing the windows and asking for its attributes; the driver's own waits fail instead.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level windows, with their attributes.
std::vector<std::pair<Window, XWindowAttributes>> topLevelWindows(Display* display) {
  std::vector<std::pair<Window, XWindowAttributes>> windows;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return windows;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      windows.emplace_back(children[i], attributes);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

Window findNamed(Display* display, const char* name) {
  for (const auto& [window, attributes] : topLevelWindows(display)) {
    char* title = nullptr;
    const bool match =
        XFetchName(display, window, &title) && title != nullptr && std::strcmp(title, name) == 0;
    if (title != nullptr) XFree(title);
    if (match) return window;
  }
  return 0;
}

// GLUT's pop-up menus are override-redirect top-level windows, shown while a menu is open.
std::vector<Window> menuWindows(Display* display) {
  std::vector<Window> menus;
  for (const auto& [window, attributes] : topLevelWindows(display))
    if (attributes.override_redirect) menus.push_back(window);
  return menus;
}

Window newMenu(Display* display, const std::vector<Window>& before, int milliseconds) {
  Window found = 0;
  waitFor(milliseconds, [&] {
    for (const Window w : menuWindows(display))
      if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
    return found != 0;
  });
  return found;
}

Box geometry(Display* display, Window window) {
  Box box;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return box;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &box.x, &box.y, &child);
  box.width = attributes.width;
  box.height = attributes.height;
  return box;
}

void movePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XFlush(display);
  pause(100);
}

// The middle of entry (0 first) of a menu of two entries of equal height.
void moveToEntryOfTwo(Display* display, const Box& menu, int entry) {
  movePointer(display, menu.x + menu.width / 2, menu.y + menu.height * (2 * entry + 1) / 4);
}

// The colour the X server shows at (x, y) of the window, as 0xRRGGBB; 0 when unknown.
unsigned long shownPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}

void click(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Clicks the left button at (x, y) of the screen, then the entry of the first entry's
// sub-menu ("Save PPM"); returns what went wrong, or nothing.
std::string chooseSaveEntry(Display* display, int x, int y, SaveEntry entry) {
  const std::vector<Window> before = menuWindows(display);
  movePointer(display, x, y);
  click(display);
  const Window menu = newMenu(display, before, 5000);
  if (menu == 0) return "the left button opened no menu";
  const std::vector<Window> withMenu = menuWindows(display);
  moveToEntryOfTwo(display, geometry(display, menu), 0);
  const Window sub = newMenu(display, withMenu, 5000);
  if (sub == 0) return "\"Save PPM\" opened no sub-menu";
  moveToEntryOfTwo(display, geometry(display, sub), static_cast<int>(entry));
  click(display);
  return "";
}

long fileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

}  // namespace

Run saveThroughMenu(const std::string& program, const std::string& directory, SaveEntry entry,
                    const std::string& capture, long captureBytes) {
  Run run;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    run.problem = "no X display";
    return run;
  }
  XSetErrorHandler(ignoreError);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    run.problem = "the X server has no XTEST extension";
    XCloseDisplay(display);
    return run;
  }
  int output[2];
  if (pipe(output) != 0) {
    run.problem = "no pipe";
    XCloseDisplay(display);
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);

  Window window = 0;
  if (!waitFor(10000, [&] { return (window = findNamed(display, "Pellux")) != 0; })) {
    run.problem = "no window titled Pellux appeared";
  } else {
    // The menu is attached in onOpen, which GLUT runs before the first frame: once the
    // grey ramp shows under the click point, the menu is there.
    const Box box = geometry(display, window);
    const int clickX = box.width / 4, clickY = box.height * 3 / 4;
    const unsigned long grey = 0xBEBEBE;
    const std::string path = directory + "/" + capture;
    if (!waitFor(10000, [&] { return shownPixel(display, window, clickX, clickY) == grey; })) {
      run.problem = "the window never showed its grey ramp";
    } else {
      run.problem = chooseSaveEntry(display, box.x + clickX, box.y + clickY, entry);
      run.menuUsed = run.problem.empty();
      if (run.menuUsed && !waitFor(10000, [&] { return fileSize(path) >= captureBytes; }))
        run.problem = "no complete capture " + path;
    }
    // Keys go to the window under the pointer.
    movePointer(display, box.x + box.width / 2, box.y + box.height / 2);
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XFlush(display);
  }

  int raw = 0;
  const bool ended = waitFor(10000, [&] { return waitpid(child, &raw, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &raw, 0);
    if (run.problem.empty()) run.problem = "pellux did not end after Esc";
  } else if (WIFEXITED(raw)) {
    run.status = WEXITSTATUS(raw);
  }
  char buffer[4096];
  for (ssize_t n = read(output[0], buffer, sizeof buffer); n > 0;
       n = read(output[0], buffer, sizeof buffer))
    run.output.append(buffer, static_cast<std::size_t>(n));
  close(output[0]);
  XCloseDisplay(display);
  return run;
}

}  // namespace pellux
