// Captures whose file cannot be created: nothing written, no crash, the count still moves on.
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/GLTestSupport.h"
#include "toolkit/window/GlutWindow.h"
#include "toolkit/window/WindowCapture.h"

namespace {

class CountingWindow : public GlutWindow {
 public:
  CountingWindow() : GlutWindow("capture", 64, 64, 0, 0, GLUT_RGBA | GLUT_DOUBLE) {}
  void onDisplay() override { ++displays; }
  int displays = 0;
};

TEST(WindowCaptureGLTest, CaptureIntoMissingDirectoryWritesNothing) {
  glViewport(0, 0, 16, 8);
  const std::string path = "/nonexistent-tarnel-directory/capture.ppm";
  EXPECT_FALSE(captureColorBuffer(path));
  EXPECT_FALSE(captureStencilBuffer(path));
  EXPECT_FALSE(captureDepthBuffer(path));
  glViewport(0, 0, gltest::kWindowSize, gltest::kWindowSize);
}

// A current directory that no longer exists: no file can be created in it.
TEST(WindowCaptureGLTest, WindowCapturesInVanishedDirectoryCountOn) {
  char* const previous = getcwd(nullptr, 0);
  ASSERT_NE(previous, nullptr);
  char directory[] = "/tmp/tarnel-vanished-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  ASSERT_EQ(chdir(directory), 0);
  ASSERT_EQ(rmdir(directory), 0);
  CountingWindow w;
  EXPECT_FALSE(w.saveColorBuffer());
  EXPECT_FALSE(w.saveStencilBuffer());
  EXPECT_FALSE(w.saveDepthBuffer());
  w.onSpecial(GLUT_KEY_F9, 0, 0);
  w.onMenu(GlutWindow::menuSaveDepth);
  EXPECT_EQ(w.captureCount(), 5);
  EXPECT_EQ(w.displays, 5);
  EXPECT_EQ(w.nextCaptureName(".dot"), "00000005.dot");
  EXPECT_EQ(chdir(previous), 0);
  std::free(previous);
}

}  // namespace
