// A window that looks at one object through a view matrix turned, panned and zoomed by mouse and
// keys.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTWINDOWEXAMINER_H
#define TARNEL_TOOLKIT_WINDOW_GLUTWINDOWEXAMINER_H

#include <string>
#include <vector>

#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/math/VekOrtho.h"
#include "toolkit/window/GlutWindow.h"

// Subclasses draw in onDisplay under the view matrix that onPreDisplay loads, in an
// orthographic volume whose shorter side spans -1 to 1. Every change of the view
// recomputes the inverse, posts a redisplay and calls viewChanged. While a mouse button
// is held, idle processing is paused and the cursor shows the gesture.
//
// Mouse mode 0: left drag rotates, right drag pans, middle or left and right together
// zoom. Mouse mode 1: right drag rotates, with shift it pans, with ctrl it zooms.
// With alt held, rotation turns about the view axis and panning moves along it.
// Keys: a/z and x/c turn by 10 degrees about the screen's x and y axes, m/n, g/b and f/v
// move by 0.1 along the object's axes, i/o zoom by 1.2, Home resets the view.
class GlutWindowExaminer : public GlutWindow {
 public:
  GlutWindowExaminer(const std::string& title, int width, int height, int x, int y,
                     int displayMode);

  // Reports the initial view through viewChanged.
  void onOpen() override;
  void onKeyboard(unsigned char key, int x, int y) override;
  // The base's captures, then Home.
  void onSpecial(int key, int x, int y) override;
  void onMouse(int button, int state, int x, int y) override;
  void onMotion(int x, int y) override;
  // The base's viewport, then the ortho volume fitted to the new aspect and loaded.
  void onReshape(int width, int height) override;
  // Loads the view matrix into GL_MODELVIEW.
  void onPreDisplay() override;

  // Called after every change of the view, with the view matrix and its inverse.
  virtual void viewChanged(const Matrix& /*view*/, const Matrix& /*inverse*/) {}
  // The centre of rotation and zoom for a button pressed at window pixel (x, y), whose
  // position on the near plane is nearPoint (ortho coordinates). Returns a point in
  // object coordinates; the default is the origin.
  virtual Vector pickPoint(int x, int y, const Vector& nearPoint, const Matrix& view,
                           const Matrix& inverse);

  bool anyButtonDown() const { return leftDown_ || middleDown_ || rightDown_; }

  const Matrix& viewMatrix() const { return view_; }
  const Matrix& inverseViewMatrix() const { return inverse_; }
  // Replaces the view, as a gesture would: commit included.
  void setViewMatrix(const Matrix& view);
  // Settings bind the ortho volume directly; a reshape fits its sides again.
  VekOrtho& ortho() { return ortho_; }
  const VekOrtho& ortho() const { return ortho_; }

  bool zoomEnabled() const { return zoomEnabled_; }
  bool panEnabled() const { return panEnabled_; }
  bool rotateEnabled() const { return rotateEnabled_; }
  void setZoomEnabled(bool on) { zoomEnabled_ = on; }
  void setPanEnabled(bool on) { panEnabled_ = on; }
  void setRotateEnabled(bool on) { rotateEnabled_ = on; }
  // 0: three-button mapping; 1: right button with modifier keys.
  int mouseMode() const { return mouseMode_; }
  void setMouseMode(int mode) { mouseMode_ = mode; }
  // The point chosen by pickPoint at the last button press.
  const Vector& lastPickPoint() const { return pickPoint_; }

  // The position of window pixel (x, y) on the near plane, in ortho coordinates.
  Vector nearPlanePoint(int x, int y) const;

 private:
  enum class Gesture { none, rotate, zoom, pan };

  Gesture gesture() const;
  void rotate(int dx, int dy);
  void zoom(int dy);
  void pan(int x, int y, int dy);
  // The direction of an eye-space axis in object coordinates.
  Vector objectAxis(const Vector& eyeAxis) const;
  // Makes view the view matrix unless it or its inverse would not be finite.
  void changeView(const Matrix& view);
  // Recomputes the inverse, posts a redisplay and reports the view.
  void commit();

  Matrix view_;
  Matrix inverse_;
  VekOrtho ortho_;
  bool zoomEnabled_ = true;
  bool panEnabled_ = true;
  bool rotateEnabled_ = true;
  int mouseMode_ = 0;
  Vector pickPoint_;
  bool leftDown_ = false;
  bool middleDown_ = false;
  bool rightDown_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
  bool savedIdle_ = false;
  int savedCursor_ = 0;
  Vector lastPoint_;
};

// A view that turns the points by turn, then moves and scales them so that they are
// centred on the origin and their extent across the screen fills the given part of the
// ortho volume's shorter side (which spans -1 to 1). Without points, or with points that
// all fall on one spot, only the turn and the centring apply.
Matrix framingView(const std::vector<Vector>& points, const Matrix& turn, double fill);

#endif
