// A window that looks at one object through a view matrix turned, panned and zoomed by mouse and
// keys.
#include "toolkit/window/GlutWindowExaminer.h"

#include <algorithm>
#include <cmath>

// Matrix products read left to right in the order they apply (a * b applies a first):
// `m * view_` acts in the object's own coordinates, `view_ * m` in eye coordinates.

namespace {

constexpr double keyAngle = 10.0;  // degrees per rotation key
constexpr double keyStep = 0.1;    // object units per pan key
constexpr double keyZoom = 1.2;    // scale per zoom key

bool finite(const Matrix& m) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

// The transformation m about the point g instead of the origin (object coordinates).
Matrix about(const Vector& g, const Matrix& m) {
  return matrixTranslate(-g) * m * matrixTranslate(g);
}

}  // namespace

GlutWindowExaminer::GlutWindowExaminer(const std::string& title, int width, int height, int x,
                                       int y, int displayMode)
    : GlutWindow(title, width, height, x, y, displayMode) {}

void GlutWindowExaminer::onOpen() {
  viewChanged(view_, inverse_);
}

void GlutWindowExaminer::onKeyboard(unsigned char key, int x, int y) {
  switch (key) {
    case 'a':
    case 'z':
      if (rotateEnabled_)
        changeView(matrixRotate(objectAxis(VectorX), key == 'a' ? keyAngle : -keyAngle) * view_);
      break;
    case 'x':
    case 'c':
      if (rotateEnabled_)
        changeView(matrixRotate(objectAxis(VectorY), key == 'x' ? keyAngle : -keyAngle) * view_);
      break;
    case 'm':
    case 'n':
      if (panEnabled_)
        changeView(matrixTranslate(VectorX * (key == 'm' ? keyStep : -keyStep)) * view_);
      break;
    case 'g':
    case 'b':
      if (panEnabled_)
        changeView(matrixTranslate(VectorY * (key == 'g' ? keyStep : -keyStep)) * view_);
      break;
    case 'f':
    case 'v':
      if (panEnabled_)
        changeView(matrixTranslate(VectorZ * (key == 'f' ? keyStep : -keyStep)) * view_);
      break;
    case 'i':
    case 'o':
      if (zoomEnabled_) changeView(matrixScale(key == 'i' ? keyZoom : 1.0 / keyZoom) * view_);
      break;
    default:
      GlutWindow::onKeyboard(key, x, y);
      return;
  }
  commit();
}

void GlutWindowExaminer::onSpecial(int key, int x, int y) {
  GlutWindow::onSpecial(key, x, y);
  if (key == GLUT_KEY_HOME) {
    view_.identity();
    commit();
  }
}

void GlutWindowExaminer::onMouse(int button, int state, int x, int y) {
  lastX_ = x;
  lastY_ = y;
  // A drag pauses idle-driven animation and owns the cursor until the last release.
  if (!anyButtonDown()) {
    savedIdle_ = idle();
    setIdle(false);
    savedCursor_ = cursor();
  }
  bool* down = button == GLUT_LEFT_BUTTON     ? &leftDown_
               : button == GLUT_MIDDLE_BUTTON ? &middleDown_
               : button == GLUT_RIGHT_BUTTON  ? &rightDown_
                                              : nullptr;
  if (state == GLUT_UP) {
    if (down != nullptr) *down = false;
  } else {
    pickPoint_ = pickPoint(x, y, nearPlanePoint(x, y), view_, inverse_);
    if (down != nullptr) *down = true;
  }
  if (!anyButtonDown()) {
    setIdle(savedIdle_);
    setCursor(savedCursor_);
  }
  lastPoint_ = nearPlanePoint(x, y);
}

void GlutWindowExaminer::onMotion(int x, int y) {
  const int dx = x - lastX_;
  const int dy = y - lastY_;
  if (dx == 0 && dy == 0) return;
  const Gesture g = gesture();
  switch (g) {
    case Gesture::rotate:
      rotate(dx, dy);
      break;
    case Gesture::zoom:
      zoom(dy);
      break;
    case Gesture::pan:
      pan(x, y, dy);
      break;
    case Gesture::none:
      break;
  }
  lastX_ = x;
  lastY_ = y;
  if (g != Gesture::none) commit();
}

void GlutWindowExaminer::onReshape(int width, int height) {
  GlutWindow::onReshape(width, height);
  ortho_.fitAspect(width, height);
  viewChanged(view_, inverse_);
}

void GlutWindowExaminer::onPreDisplay() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  view_.glMultMatrix();
}

Vector GlutWindowExaminer::pickPoint(int /*x*/, int /*y*/, const Vector& /*nearPoint*/,
                                     const Matrix& /*view*/, const Matrix& /*inverse*/) {
  return VectorZero;
}

void GlutWindowExaminer::setViewMatrix(const Matrix& view) {
  changeView(view);
  commit();
}

// Window y grows downwards, so the viewport's first row maps to the top. A viewport
// without pixels (before the first reshape, or a window of size zero) maps every
// position to its top left corner rather than dividing by zero.
Vector GlutWindowExaminer::nearPlanePoint(int x, int y) const {
  const VekViewport& v = viewport();
  const double fx = v.width > 0 ? static_cast<double>(x - v.x) / v.width : 0.0;
  const double fy = v.height > 0 ? static_cast<double>(y - v.y) / v.height : 0.0;
  return Vector(ortho_.left + (ortho_.right - ortho_.left) * fx,
                ortho_.top + (ortho_.bottom - ortho_.top) * fy, ortho_.zNear);
}

GlutWindowExaminer::Gesture GlutWindowExaminer::gesture() const {
  bool zoomGesture = false;
  bool panGesture = false;
  bool rotateButton = false;
  if (mouseMode_ == 1) {
    zoomGesture = zoomEnabled_ && rightDown_ && ctrl();
    panGesture = panEnabled_ && rightDown_ && shift() && !zoomGesture;
    rotateButton = rotateEnabled_ && rightDown_;
  } else {
    zoomGesture = zoomEnabled_ && (middleDown_ || (leftDown_ && rightDown_));
    panGesture = panEnabled_ && rightDown_ && !zoomGesture;
    rotateButton = rotateEnabled_ && leftDown_;
    // In mode 0 the rotating button never pans: left and right together zoom.
    if (rotateButton) return zoomGesture ? Gesture::zoom : Gesture::rotate;
  }
  if (zoomGesture) return Gesture::zoom;
  if (panGesture) return Gesture::pan;
  return rotateButton ? Gesture::rotate : Gesture::none;
}

// Dragging turns the object about the screen axis perpendicular to the drag, half a
// turn across the window's width; with alt, two turns about the view axis across its
// height. The turn is about the pick point.
void GlutWindowExaminer::rotate(int dx, int dy) {
  const VekViewport& v = viewport();
  Vector axis = VectorZ;
  double angle = 0.0;
  if (alt()) {
    angle = -dy / (v.height + 1.0) * 720.0;
  } else {
    axis = cross(Vector(dx, -dy, 0.0), VectorZ);
    angle = axis.length() / (v.width + 1.0) * 180.0;
  }
  changeView(about(pickPoint_, matrixRotate(objectAxis(axis), angle)) * view_);
  setCursor(GLUT_CURSOR_CYCLE);
}

// Dragging 100 pixels down enlarges by e, up shrinks by the same factor.
void GlutWindowExaminer::zoom(int dy) {
  changeView(about(pickPoint_, matrixScale(std::exp(0.01 * dy))) * view_);
  setCursor(GLUT_CURSOR_UP_DOWN);
}

// The object follows the cursor exactly on the near plane; with alt it moves along the
// view axis by the depth of the volume for a drag across the window's height.
void GlutWindowExaminer::pan(int x, int y, int dy) {
  const Vector p = nearPlanePoint(x, y);
  Vector t = p - lastPoint_;
  if (alt()) {
    const int h = viewport().height;
    t = Vector(0.0, 0.0, h > 0 ? static_cast<double>(dy) / h * (ortho_.zFar - ortho_.zNear) : 0.0);
  }
  changeView(view_ * matrixTranslate(t));
  lastPoint_ = p;
  setCursor(GLUT_CURSOR_CROSSHAIR);
}

Vector GlutWindowExaminer::objectAxis(const Vector& eyeAxis) const {
  return inverse_ * eyeAxis - inverse_ * VectorZero;
}

// Zooming far in or out, or a subclass's pick point far away, can overflow the
// matrix or make it singular; such a step is refused and the view stays usable.
void GlutWindowExaminer::changeView(const Matrix& view) {
  const double determinant = view.determinant();
  if (!finite(view) || !std::isfinite(determinant) || determinant == 0.0) return;
  if (!finite(view.inverse())) return;
  view_ = view;
}

void GlutWindowExaminer::commit() {
  inverse_ = view_.inverse();
  postRedisplay();
  viewChanged(view_, inverse_);
}

Matrix framingView(const std::vector<Vector>& points, const Matrix& turn, double fill) {
  if (points.empty()) return turn;
  Vector low = turn * points.front();
  Vector high = low;
  for (const Vector& point : points) {
    const Vector p = turn * point;
    low = Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const Vector centre = (low + high) * 0.5;
  // Half the larger of the width and the height across the screen.
  const double half = 0.5 * std::max(high.x - low.x, high.y - low.y);
  const double scale = half > 0.0 && std::isfinite(half) ? fill / half : 1.0;
  return turn * matrixTranslate(-centre) * matrixScale(scale);
}
