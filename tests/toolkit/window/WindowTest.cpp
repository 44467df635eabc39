// Windows, idle objects and menus before GLUT exists: nothing may call GLUT, which
// would end the process for a call made before its initialisation.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <limits>

#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutMenu.h"
#include "toolkit/window/GlutWindow.h"

namespace {

TEST(GlutWindowTest, StartsWithoutGlutWindow) {
  GlutWindow w("title", 320, 200, 5, 6, GLUT_RGBA | GLUT_DOUBLE);
  EXPECT_FALSE(w.isOpen());
  EXPECT_EQ(w.number(), -1);
  EXPECT_EQ(w.width(), 320);
  EXPECT_EQ(w.height(), 200);
  EXPECT_FALSE(w.shift() || w.ctrl() || w.alt() || w.isFullScreen() || w.idle());
  EXPECT_EQ(w.viewport(), VekViewport());
  EXPECT_EQ(w.leftMenu().button(), GLUT_LEFT_BUTTON);
  EXPECT_EQ(w.rightMenu().button(), GLUT_RIGHT_BUTTON);
  EXPECT_EQ(w.leftMenu().number(), -1);
  EXPECT_EQ(w.rightMenu().number(), -1);
}

TEST(GlutWindowTest, OperationsWithoutGlutWindowDoNothing) {
  GlutWindow w("title", 320, 200, 5, 6, GLUT_RGBA | GLUT_DOUBLE);
  w.position(50, 60);
  w.reshape(10, 20);
  w.setCursor(GLUT_CURSOR_WAIT);
  w.postRedisplay();
  w.swapBuffers();
  w.onPostDisplay();
  w.prepareIdle();
  w.onIdle();
  EXPECT_EQ(w.cursor(), 0);
  EXPECT_EQ(w.width(), 320);
  EXPECT_EQ(w.height(), 200);
  w.enterFullScreen();
  EXPECT_FALSE(w.isFullScreen());
  // The default handlers: Tab, the closing keys and the close menu value.
  for (const unsigned char key : {'\t', '\x1b', 'q', 'Q'}) w.onKeyboard(key, 0, 0);
  w.onMenu(GlutWindow::menuClose);
  w.close();
  EXPECT_FALSE(w.isFullScreen());
  EXPECT_FALSE(GlutMaster::pending());
}

// The count is a setting, so any int can reach it; at the largest one it wraps to 0.
TEST(GlutWindowTest, CaptureNamesCountOnAndWrapAtTheLargestInt) {
  GlutWindow w("title", 320, 200, 5, 6, GLUT_RGBA | GLUT_DOUBLE);
  w.captureCount() = -2;
  EXPECT_EQ(w.nextCaptureName(".ppm"), "-0000002.ppm");
  w.captureCount() = std::numeric_limits<int>::max() - 1;
  EXPECT_EQ(w.nextCaptureName(".ppm"), "2147483646.ppm");
  EXPECT_EQ(w.nextCaptureName(".dot"), "2147483647.dot");
  EXPECT_EQ(w.captureCount(), 0);
  EXPECT_EQ(w.nextCaptureName(".tex"), "00000000.tex");
}

TEST(GlutMasterTest, NullWindowsAndNoWindowsDoNothing) {
  GlutMaster::openWindow(nullptr);
  GlutMaster::closeWindow(nullptr);
  GlutMaster::setIdle(nullptr, true);
  GlutMaster::position(nullptr, 1, 2);
  GlutMaster::reshape(nullptr, 1, 2);
  GlutMaster::setCursor(nullptr, GLUT_CURSOR_WAIT);
  GlutMaster::postRedisplay(nullptr);
  GlutMaster::swapBuffers(nullptr);
  GlutMaster::fullScreen(nullptr);
  EXPECT_EQ(GlutMaster::get(nullptr, GLUT_WINDOW_WIDTH), 0);
  EXPECT_FALSE(GlutMaster::pending());
  // Without a window there is no main loop to run: mainLoop returns.
  GlutMaster::mainLoop();
}

// Idle processing can be asked for before GLUT exists; GLUT learns of it when the
// first window is opened.
TEST(GlutTimerTest, IdleFlagFollowsSetIdleBeforeGlut) {
  GlutTimer first;
  {
    GlutTimer second;
    second.setIdle(true);
    first.setIdle(true);
    first.setIdle(true);
    EXPECT_TRUE(first.idle());
    EXPECT_TRUE(second.idle());
  }
  first.setIdle(false);
  EXPECT_FALSE(first.idle());
  first.setIdle(false);
  EXPECT_FALSE(first.idle());
}

TEST(GlutMenuTest, WithoutGlutMenuNothingReachesGlut) {
  GlutMenu menu(GLUT_MIDDLE_BUTTON);
  GlutMenu& sub = menu.newSubMenu();
  EXPECT_EQ(sub.button(), GLUT_MIDDLE_BUTTON);
  EXPECT_EQ(sub.number(), -1);
  EXPECT_NE(&menu.newSubMenu(), &sub);
  menu.attach();
  menu.detach();
  menu.clear();
  EXPECT_EQ(menu.number(), -1);
}

}  // namespace
