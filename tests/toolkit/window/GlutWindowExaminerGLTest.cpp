// The examiner's view under keys and synthetic mouse events, and the projection it loads.
// The examiner is never opened: its handlers are called directly in the harness's context.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "toolkit/window/GlutWindowExaminer.h"

namespace {

constexpr double kTolerance = 1e-12;

// Records every viewChanged and answers pickPoint with a point the test chooses.
class Examiner : public GlutWindowExaminer {
 public:
  Examiner() : GlutWindowExaminer("examiner", 800, 600, 0, 0, GLUT_RGBA | GLUT_DOUBLE) {}
  void viewChanged(const Matrix& view, const Matrix& inverse) override {
    ++changes;
    reportedView = view;
    reportedInverse = inverse;
  }
  Vector pickPoint(int, int, const Vector&, const Matrix&, const Matrix&) override { return pick; }

  int changes = 0;
  Matrix reportedView;
  Matrix reportedInverse;
  Vector pick;
};

::testing::AssertionResult near(const Matrix& actual, const Matrix& expected,
                                double tolerance = kTolerance) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(actual[i] - expected[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "element " << i << " is " << actual[i] << " instead of " << expected[i];
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult usable(const Examiner& e) {
  const Matrix& view = e.viewMatrix();
  const Matrix& inverse = e.inverseViewMatrix();
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(view[i]) || !std::isfinite(inverse[i]))
      return ::testing::AssertionFailure() << "element " << i << " is not finite";
  }
  // The inverse must still be the inverse; relative to the matrices' magnitude.
  const Matrix product = view * inverse;
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(product[i] - MatrixIdentity[i]) > 1e-6)
      return ::testing::AssertionFailure()
             << "view * inverse element " << i << " is " << product[i];
  }
  return ::testing::AssertionSuccess();
}

class GlutWindowExaminerGLTest : public ::testing::Test {
 protected:
  void TearDown() override {
    glViewport(0, 0, gltest::kWindowSize, gltest::kWindowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

struct OrthoCase {
  int width, height;
  double halfWidth, halfHeight;
};

TEST_F(GlutWindowExaminerGLTest, ReshapeFitsTheOrthoVolumeToTheAspect) {
  const OrthoCase cases[] = {
      {800, 600, 4.0 / 3.0, 1.0}, {600, 800, 1.0, 4.0 / 3.0}, {300, 300, 1.0, 1.0},
      {0, 300, 1.0, 1.0},         {300, 0, 1.0, 1.0},         {0, 0, 1.0, 1.0},
  };
  for (const OrthoCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Examiner e;
    e.ortho().zNear = -5.0;
    e.ortho().zFar = 7.0;
    e.onReshape(c.width, c.height);
    EXPECT_DOUBLE_EQ(e.ortho().left, -c.halfWidth);
    EXPECT_DOUBLE_EQ(e.ortho().right, c.halfWidth);
    EXPECT_DOUBLE_EQ(e.ortho().bottom, -c.halfHeight);
    EXPECT_DOUBLE_EQ(e.ortho().top, c.halfHeight);
    EXPECT_EQ(e.ortho().zNear, -5.0);
    EXPECT_EQ(e.ortho().zFar, 7.0);
    EXPECT_EQ(e.changes, 1);
    // The volume is loaded: glOrtho's scale terms in the projection matrix.
    const Matrix projection(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(projection[0], 1.0 / c.halfWidth, 1e-6);
    EXPECT_NEAR(projection[5], 1.0 / c.halfHeight, 1e-6);
    EXPECT_NEAR(projection[10], -2.0 / 12.0, 1e-6);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
}

TEST_F(GlutWindowExaminerGLTest, PreDisplayLoadsTheViewMatrix) {
  Examiner e;
  e.onKeyboard('a', 0, 0);
  e.onKeyboard('m', 0, 0);
  glMatrixMode(GL_PROJECTION);
  e.onPreDisplay();
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_TRUE(near(Matrix(GL_MODELVIEW_MATRIX), e.viewMatrix(), 1e-6));
}

// Each key and its opposite, from a turned view so that object and eye axes differ.
TEST_F(GlutWindowExaminerGLTest, KeyPairsUndoEachOtherAndCommit) {
  const char pairs[][3] = {"io", "oi", "az", "xc", "mn", "gb", "fv"};
  for (const char* pair : pairs) {
    SCOPED_TRACE(pair);
    Examiner e;
    e.onKeyboard('x', 0, 0);
    e.onKeyboard('i', 0, 0);
    const Matrix before = e.viewMatrix();
    e.onKeyboard(pair[0], 0, 0);
    EXPECT_FALSE(near(e.viewMatrix(), before)) << "the first key changed nothing";
    e.onKeyboard(pair[1], 0, 0);
    EXPECT_TRUE(near(e.viewMatrix(), before));
    EXPECT_EQ(e.changes, 4);
    EXPECT_EQ(e.reportedView, e.viewMatrix());
    EXPECT_TRUE(near(e.reportedInverse, e.viewMatrix().inverse()));
  }
}

TEST_F(GlutWindowExaminerGLTest, KeysTurnAboutScreenAxesAndMoveAlongObjectAxes) {
  Examiner e;
  // a turns about the screen's x axis in matrixRotate's sense, the one under which a
  // drag carries the front with the cursor: the top goes away from the viewer.
  e.onKeyboard('a', 0, 0);
  const Vector up = e.viewMatrix() * VectorY - e.viewMatrix() * VectorZero;
  EXPECT_NEAR(up.z, -std::sin(10.0 / degreesPerRadian), kTolerance);
  EXPECT_NEAR(up.y, std::cos(10.0 / degreesPerRadian), kTolerance);
  // After a quarter turn about the screen's y axis, the object's x axis points along
  // the eye's z axis, so m moves the object towards the viewer.
  Examiner turned;
  for (int i = 0; i < 9; ++i) turned.onKeyboard('x', 0, 0);
  const Vector before = turned.viewMatrix() * VectorZero;
  turned.onKeyboard('m', 0, 0);
  const Vector moved = turned.viewMatrix() * VectorZero - before;
  EXPECT_NEAR(std::fabs(moved.z), 0.1, kTolerance);
  EXPECT_NEAR(moved.x, 0.0, kTolerance);
}

// A key whose action is switched off still commits, with the view unchanged.
TEST_F(GlutWindowExaminerGLTest, DisabledKeysCommitWithoutChange) {
  Examiner e;
  e.setRotateEnabled(false);
  e.setPanEnabled(false);
  e.setZoomEnabled(false);
  for (const char key : std::string("azxcmngbfvio")) e.onKeyboard(key, 0, 0);
  EXPECT_EQ(e.viewMatrix(), MatrixIdentity);
  EXPECT_EQ(e.changes, 12);
  // Other keys reach the base handler and commit nothing.
  e.onKeyboard('w', 0, 0);
  EXPECT_EQ(e.changes, 12);
}

TEST_F(GlutWindowExaminerGLTest, HomeResetsTheView) {
  Examiner e;
  for (const char key : std::string("aaxmgi")) e.onKeyboard(key, 0, 0);
  ASSERT_NE(e.viewMatrix(), MatrixIdentity);
  const int changes = e.changes;
  e.onSpecial(GLUT_KEY_HOME, 0, 0);
  EXPECT_EQ(e.viewMatrix(), MatrixIdentity);
  EXPECT_EQ(e.inverseViewMatrix(), MatrixIdentity);
  EXPECT_EQ(e.changes, changes + 1);
  EXPECT_EQ(e.reportedView, MatrixIdentity);
  // Other special keys leave the view alone.
  e.onKeyboard('i', 0, 0);
  e.onSpecial(GLUT_KEY_UP, 0, 0);
  EXPECT_NE(e.viewMatrix(), MatrixIdentity);
}

enum class Seen { none, rotate, zoom, pan };

// What one drag did to an identity view, with the pick point at the origin: a pan only
// translates, a zoom only scales, a rotation turns.
Seen classify(const Matrix& m) {
  if (m == MatrixIdentity) return Seen::none;
  const bool diagonal = m[1] == 0 && m[2] == 0 && m[4] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0;
  if (!diagonal) return Seen::rotate;
  if (m[0] != 1.0) return Seen::zoom;
  return Seen::pan;
}

struct GestureCase {
  const char* name;
  int mode;
  std::vector<int> buttons;
  bool rotate, pan, zoom;  // enabled gestures
  Seen expected;
};

// Drags without modifier keys; the probe drives the modifier-key gestures of mode 1.
TEST_F(GlutWindowExaminerGLTest, ButtonsChooseTheGesture) {
  const int L = GLUT_LEFT_BUTTON, M = GLUT_MIDDLE_BUTTON, R = GLUT_RIGHT_BUTTON;
  const GestureCase cases[] = {
      {"mode 0 left rotates", 0, {L}, true, true, true, Seen::rotate},
      {"mode 0 middle zooms", 0, {M}, true, true, true, Seen::zoom},
      {"mode 0 right pans", 0, {R}, true, true, true, Seen::pan},
      {"mode 0 left and right zoom", 0, {L, R}, true, true, true, Seen::zoom},
      {"mode 0 right and left zoom", 0, {R, L}, true, true, true, Seen::zoom},
      {"mode 0 left and right without zoom rotate", 0, {L, R}, true, true, false, Seen::rotate},
      {"mode 0 left and right without zoom or rotate pan",
       0,
       {L, R},
       false,
       true,
       false,
       Seen::pan},
      {"mode 0 left without rotate", 0, {L}, false, true, true, Seen::none},
      {"mode 0 right without pan", 0, {R}, true, false, true, Seen::none},
      {"mode 0 middle without zoom", 0, {M}, true, true, false, Seen::none},
      {"mode 0 no button", 0, {}, true, true, true, Seen::none},
      {"mode 1 right rotates", 1, {R}, true, true, true, Seen::rotate},
      {"mode 1 left does nothing", 1, {L}, true, true, true, Seen::none},
      {"mode 1 middle does nothing", 1, {M}, true, true, true, Seen::none},
      {"mode 1 right without rotate", 1, {R}, false, true, true, Seen::none},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Examiner e;
    e.onReshape(800, 600);
    e.setMouseMode(c.mode);
    e.setRotateEnabled(c.rotate);
    e.setPanEnabled(c.pan);
    e.setZoomEnabled(c.zoom);
    for (const int button : c.buttons) e.onMouse(button, GLUT_DOWN, 300, 200);
    const int changes = e.changes;
    e.onMotion(330, 240);
    EXPECT_EQ(classify(e.viewMatrix()), c.expected);
    EXPECT_EQ(e.changes, changes + (c.expected == Seen::none ? 0 : 1));
    EXPECT_EQ(e.anyButtonDown(), !c.buttons.empty());
  }
}

TEST_F(GlutWindowExaminerGLTest, ZoomDragOfHundredPixelsScalesByE) {
  Examiner e;
  e.onReshape(800, 600);
  e.onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 400, 100);
  e.onMotion(400, 200);
  EXPECT_NEAR(e.viewMatrix()[0], std::exp(1.0), kTolerance);
  EXPECT_NEAR(e.viewMatrix()[5], std::exp(1.0), kTolerance);
  // Motion without movement does nothing; dragging back up undoes the zoom.
  const int changes = e.changes;
  e.onMotion(400, 200);
  EXPECT_EQ(e.changes, changes);
  e.onMotion(400, 100);
  EXPECT_TRUE(near(e.viewMatrix(), MatrixIdentity));
}

// Zoom and rotation keep the pick point where it was on the screen.
TEST_F(GlutWindowExaminerGLTest, GesturesTurnAndZoomAboutThePickPoint) {
  for (const int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON}) {
    SCOPED_TRACE(button);
    Examiner e;
    e.onReshape(800, 600);
    e.onKeyboard('x', 0, 0);
    e.pick = Vector(0.5, -0.25, 0.75);
    const Vector before = e.viewMatrix() * e.pick;
    e.onMouse(button, GLUT_DOWN, 400, 300);
    EXPECT_EQ(e.lastPickPoint(), e.pick);
    e.onMotion(470, 390);
    const Vector after = e.viewMatrix() * e.pick;
    EXPECT_NE(e.viewMatrix()[0], std::cos(10.0 / degreesPerRadian));
    EXPECT_NEAR(after.x, before.x, kTolerance);
    EXPECT_NEAR(after.y, before.y, kTolerance);
    EXPECT_NEAR(after.z, before.z, kTolerance);
  }
}

// A drag to the right turns the object's front to the right: with a window 799 pixels
// wide, 400 pixels are a quarter turn.
TEST_F(GlutWindowExaminerGLTest, RotateDragTurnsTheFrontTowardsTheDrag) {
  Examiner e;
  e.onReshape(799, 600);
  e.onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 300);
  e.onMotion(500, 300);
  const Vector front = e.viewMatrix() * VectorZ;
  EXPECT_NEAR(front.x, 1.0, kTolerance);
  EXPECT_NEAR(front.y, 0.0, kTolerance);
  EXPECT_NEAR(front.z, 0.0, kTolerance);
}

// The object follows the cursor: a drag across the whole width moves it by right - left.
TEST_F(GlutWindowExaminerGLTest, PanAcrossTheWindowMovesByTheVolumeWidth) {
  Examiner e;
  e.onReshape(800, 600);
  e.onKeyboard('i', 0, 0);
  e.onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 300);
  e.onMotion(400, 450);
  e.onMotion(800, 300);
  const Vector origin = e.viewMatrix() * VectorZero;
  EXPECT_NEAR(origin.x, e.ortho().right - e.ortho().left, kTolerance);
  EXPECT_NEAR(origin.y, 0.0, kTolerance);
  EXPECT_NEAR(e.viewMatrix()[0], 1.2, kTolerance);
}

TEST_F(GlutWindowExaminerGLTest, IdleIsPausedWhileAnyButtonIsHeld) {
  Examiner e;
  e.onReshape(200, 200);
  e.setIdle(true);
  e.onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
  EXPECT_FALSE(e.idle());
  e.onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
  e.onMouse(GLUT_LEFT_BUTTON, GLUT_UP, 10, 10);
  EXPECT_FALSE(e.idle());
  EXPECT_TRUE(e.anyButtonDown());
  e.onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
  EXPECT_TRUE(e.idle());
  EXPECT_FALSE(e.anyButtonDown());
  // Without idle processing before the drag, there is none after it.
  e.setIdle(false);
  e.onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
  e.onMouse(GLUT_MIDDLE_BUTTON, GLUT_UP, 10, 10);
  EXPECT_FALSE(e.idle());
  // A release never seen pressed only clears its flag.
  e.setIdle(true);
  e.onMouse(GLUT_LEFT_BUTTON, GLUT_UP, 10, 10);
  EXPECT_TRUE(e.idle());
  EXPECT_FALSE(e.anyButtonDown());
  e.setIdle(false);
}

// Zooming without end, huge drags and windows without pixels refuse steps that would
// overflow or make the view singular: the view and its inverse stay finite and inverse.
TEST_F(GlutWindowExaminerGLTest, ExtremeGesturesKeepTheViewFiniteAndInvertible) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{0, 0}, Size{800, 0}, Size{0, 600}, Size{800, 600}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Examiner e;
    e.onReshape(size.width, size.height);
    for (int i = 0; i < 5000; ++i) e.onKeyboard('i', 0, 0);
    EXPECT_TRUE(usable(e));
    EXPECT_GT(e.viewMatrix()[0], 1e80);
    e.onSpecial(GLUT_KEY_HOME, 0, 0);
    for (int i = 0; i < 5000; ++i) e.onKeyboard('o', 0, 0);
    EXPECT_TRUE(usable(e));
    EXPECT_LT(e.viewMatrix()[0], 1e-80);
    e.onSpecial(GLUT_KEY_HOME, 0, 0);
    // Enormous zoom drags each way about a far pick point, then a pan and a zoom with
    // left and right together.
    e.pick = Vector(1e300, -1e300, 1e300);
    e.onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 0, 0);
    e.onMotion(0, 1000000);
    e.onMotion(0, -1000000);
    e.onMotion(0, 1000);
    e.onMouse(GLUT_MIDDLE_BUTTON, GLUT_UP, 0, 0);
    EXPECT_TRUE(usable(e));
    e.onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 5, 5);
    e.onMotion(1000000, -1000000);
    e.onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
    e.onMotion(-1000000, 1000000);
    EXPECT_TRUE(usable(e));
  }
}

}  // namespace
