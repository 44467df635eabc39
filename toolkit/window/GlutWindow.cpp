// Base class of every window: geometry, GLUT operations, event handlers with defaults.
#include "toolkit/window/GlutWindow.h"

#include "toolkit/window/GlutMaster.h"

namespace {
constexpr unsigned char keyTab = 9;
constexpr unsigned char keyEscape = 27;
}  // namespace

GlutWindow::GlutWindow(const std::string& title, int width, int height, int x, int y,
                       int displayMode)
    : doubleBuffered_((displayMode & GLUT_DOUBLE) != 0),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      displayMode_(displayMode),
      title_(title) {}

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
  if (isOpen()) glutSetWindow(number_);
}

void GlutWindow::prepareTimer() {
  if (isOpen()) glutSetWindow(number_);
}

void GlutWindow::onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case keyTab:
      toggleFullScreen();
      break;
    case keyEscape:
    case 'q':
    case 'Q':
      close();
      break;
    default:
      break;
  }
}

// F9, F10 and F11 are reserved for saving the colour, stencil and depth buffers; no
// capture is wired to them yet, so every special key is ignored.
void GlutWindow::onSpecial(int /*key*/, int /*x*/, int /*y*/) {}

// 0xFF01 to 0xFF03 are reserved for the same captures as F9 to F11 and are ignored
// like them for now.
void GlutWindow::onMenu(int value) {
  if (value == menuClose) close();
}

void GlutWindow::onReshape(int width, int height) {
  width_ = width;
  height_ = height;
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

void GlutWindow::enterFullScreen() {
  if (fullScreen_ || !isOpen()) return;
  savedX_ = x_;
  savedY_ = y_;
  savedWidth_ = width_;
  savedHeight_ = height_;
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
