// Base class of every window: geometry, GLUT operations, event handlers with defaults.
#include "toolkit/window/GlutWindow.h"

#include <limits>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/window/WindowCapture.h"

namespace {
constexpr unsigned char keyTab = 9;
constexpr unsigned char keyEscape = 27;
}  // namespace

// The swap decision is fixed here from the requested bits: GLUT_DOUBLE | GLUT_DEPTH is 2 | 16 =
// 18, and 18 & 2 is non-zero, so onPostDisplay will swap.
GlutWindow::GlutWindow(const std::string& title, int width, int height, int x, int y,
                       int displayMode)
    : GlutWindowBase(title, width, height, x, y, displayMode),
      doubleBuffered_((displayMode & GLUT_DOUBLE) != 0) {}

// A window in idle processing thus asks for a new frame at every idle step, which animates it
// continuously unless a subclass overrides this.
void GlutWindow::onIdle() {
  postRedisplay();
}

void GlutWindow::onTick() {
  postRedisplay();
}

void GlutWindow::onTimer(int /*value*/) {
  postRedisplay();
}

void GlutWindow::prepareIdle() {
  // Idle steps and timers can run while there is no GLUT window; number() is then -1, which must
  // not reach glutSetWindow.
  if (isOpen()) glutSetWindow(number());
}

void GlutWindow::prepareTimer() {
  if (isOpen()) glutSetWindow(number());
}

void GlutWindow::onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case keyTab:
      toggleFullScreen();
      break;
    case keyEscape:
    case 'q':
    case 'Q':
      // This only queues the close, so the object is still alive when the handler returns.
      close();
      break;
    default:
      break;
  }
}

void GlutWindow::onSpecial(int key, int /*x*/, int /*y*/) {
  switch (key) {
    case GLUT_KEY_F9:
      saveColorBuffer();
      break;
    case GLUT_KEY_F10:
      saveStencilBuffer();
      break;
    case GLUT_KEY_F11:
      saveDepthBuffer();
      break;
    default:
      break;
  }
}

void GlutWindow::onMenu(int value) {
  switch (value) {
    case menuClose:
      close();
      break;
    case menuSaveColor:
      saveColorBuffer();
      break;
    case menuSaveStencil:
      saveStencilBuffer();
      break;
    case menuSaveDepth:
      saveDepthBuffer();
      break;
    default:
      break;
  }
}

void GlutWindow::onReshape(int width, int height) {
  // Recorded first, so that width() and height() already give the new size when the redisplay
  // draws.
  recordSize(width, height);
  viewport_.resize(width, height);
  postRedisplay();
}

void GlutWindow::onPostDisplay() {
  if (doubleBuffered_) swapBuffers();
}

void GlutWindow::open() {
  GlutMaster::openWindow(this);
}

void GlutWindow::close() {
  if (isOpen()) GlutMaster::closeWindow(this);
}

void GlutWindow::position(int x, int y) {
  GlutMaster::position(this, x, y);
}

void GlutWindow::reshape(int width, int height) {
  GlutMaster::reshape(this, width, height);
}

void GlutWindow::setCursor(int cursor) {
  GlutMaster::setCursor(this, cursor);
}

int GlutWindow::cursor() {
  return GlutMaster::get(this, GLUT_WINDOW_CURSOR);
}

void GlutWindow::postRedisplay() {
  GlutMaster::postRedisplay(this);
}

void GlutWindow::swapBuffers() {
  GlutMaster::swapBuffers(this);
}

std::string GlutWindow::nextCaptureName(const std::string& suffix) {
  std::string name;
  // The name takes the count before it goes up: with a count of 7 and ".ppm" the result is
  // "00000007.ppm" and the next count is 8.
  stringPrintf(name, "%08d", captureCount_);
  // A count set to the largest int by the settings starts again at 0 rather than overflowing.
  captureCount_ = captureCount_ == std::numeric_limits<int>::max() ? 0 : captureCount_ + 1;
  return name + suffix;
}

bool GlutWindow::saveColorBuffer() {
  // Drawing and reading act on the current GL context, which this method does not select. GLUT has
  // made the window current when a key or menu event leads here; other callers must see to it
  // themselves.
  onPreDisplay();
  onDisplay();
  return captureColorBuffer(nextCaptureName(".ppm"));
}

bool GlutWindow::saveStencilBuffer() {
  onPreDisplay();
  onDisplay();
  return captureStencilBuffer(nextCaptureName(".ppm"));
}

bool GlutWindow::saveDepthBuffer() {
  onPreDisplay();
  onDisplay();
  return captureDepthBuffer(nextCaptureName(".ppm"));
}

void GlutWindow::enterFullScreen() {
  // A second entry would overwrite the saved geometry with the full-screen size.
  if (fullScreen_ || !isOpen()) return;
  // Saved before the switch, because the reshape event that follows goes through onReshape and
  // replaces the recorded size: a 640 by 480 window would otherwise come back at screen size.
  savedX_ = x();
  savedY_ = y();
  savedWidth_ = width();
  savedHeight_ = height();
  fullScreen_ = true;
  GlutMaster::fullScreen(this);
}

void GlutWindow::leaveFullScreen() {
  if (!fullScreen_ || !isOpen()) return;
  fullScreen_ = false;
  position(savedX_, savedY_);
  reshape(savedWidth_, savedHeight_);
}

void GlutWindow::toggleFullScreen() {
  if (fullScreen_)
    leaveFullScreen();
  else
    enterFullScreen();
}
