// Output and X event helpers of the window probe.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdarg>
#include <cstdio>

#include "tests/toolkit/window/Probe.h"

namespace probe {

// Flushes after each line, so that the report so far is out even if the process later ends
// abruptly.
void say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::putchar('\n');
  std::fflush(stdout);
}

namespace {

// Sends on GLUT's own display connection, to the window GLUT has made current.
void send(XEvent& event, long mask) {
  Display* display = glXGetCurrentDisplay();
  // The window is read through xany, whose leading fields all event types share. True lets the
  // event travel up to an ancestor when no client selected the mask on the window itself.
  XSendEvent(display, event.xany.window, True, mask, &event);
  XFlush(display);
}

// Stands in for Xlib's default handler, which would end the process on an error such as a bad
// window.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// Yields 0 when no GLX context is current.
unsigned long currentXWindow() {
  return glXGetCurrentDrawable();
}

void sendKey(unsigned long keysym, unsigned int state) {
  Display* display = glXGetCurrentDisplay();
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = currentXWindow();
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.x = 5;
  event.xkey.y = 6;
  event.xkey.same_screen = True;
  // A keycode names the physical key, so upper or lower case comes from state: XK_a with ShiftMask
  // arrives as 'A'.
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  event.xkey.state = state;
  send(event, KeyPressMask);
}

namespace {

// Press and release share the fixed point (7, 8). A drag that moves by (10, 20) goes to (17, 28),
// and its release is again reported at (7, 8).
void sendButton(int type, unsigned int button, unsigned int state) {
  Display* display = glXGetCurrentDisplay();
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = currentXWindow();
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.x = 7;
  event.xbutton.y = 8;
  event.xbutton.same_screen = True;
  event.xbutton.button = button;
  event.xbutton.state = state;
  send(event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
}

}  // namespace

void sendButtonPress(unsigned int button, unsigned int state) {
  sendButton(ButtonPress, button, state);
}

// X reports the state just before the event, so a release should still include the mask of its own
// button, such as Button3Mask.
void sendButtonRelease(unsigned int button, unsigned int state) {
  sendButton(ButtonRelease, button, state);
}

void sendMotion(int x, int y, unsigned int state) {
  Display* display = glXGetCurrentDisplay();
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = display;
  event.xmotion.window = currentXWindow();
  event.xmotion.root = DefaultRootWindow(display);
  event.xmotion.x = x;
  event.xmotion.y = y;
  event.xmotion.same_screen = True;
  event.xmotion.state = state;
  send(event, PointerMotionMask | ButtonMotionMask);
}

void sendWindowManagerClose() {
  Display* display = glXGetCurrentDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = currentXWindow();
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window.
  send(event, NoEventMask);
}

bool xWindowExists(unsigned long window) {
  Display* display = glXGetCurrentDisplay();
  // Errors of earlier requests are delivered here, while the previous handler is still in place.
  // False keeps the queued events for GLUT.
  XSync(display, False);
  auto* previous = XSetErrorHandler(ignoreError);
  XWindowAttributes attributes;
  const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  return exists;
}

unsigned long shownPixel(int x, int y) {
  Display* display = glXGetCurrentDisplay();
  XSync(display, False);
  XImage* image = XGetImage(display, currentXWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
  // A failed read gives 0, the same value as a black pixel.
  if (image == nullptr) return 0;
  // Drops anything above the 24 colour bits: 0xFFFF0000 becomes 0xFF0000.
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}

}  // namespace probe
