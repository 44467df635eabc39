// OpenGL driver description of the harness window and of a window without stencil.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GLTestSupport.h"
#include "toolkit/data/GlInfo.h"

namespace {

// Compares the text from glInfo() with values asked from OpenGL directly, so the expected text
// follows whatever driver runs the tests. glText and glInteger read the context that is current at
// the call, so the harness window must be current when a test starts. The second test switches to
// a window of its own and then makes the harness window current again.
std::string glText(GLenum name) {
  return reinterpret_cast<const char*>(glGetString(name));
}

int glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

TEST(GlInfoGLTest, DescribesTheHarnessContext) {
  // The harness window is RGBA, double-buffered, with depth and 8 stencil bits.
  const std::string expected = "          Vendor : " + glText(GL_VENDOR) + "\n" +
                               "        Renderer : " + glText(GL_RENDERER) + "\n" +
                               "         Version : " + glText(GL_VERSION) + "\n" +
                               "Double-buffering : supported.\n" + "       RGBA mode : enabled.\n" +
                               "    Depth buffer : " + std::to_string(glInteger(GL_DEPTH_BITS)) +
                               " bit-planes.\n" + "  Stencil buffer : 8 bit-planes.";
  EXPECT_EQ(glInfo(), expected);
}

TEST(GlInfoGLTest, SingleBufferedWindowWithoutStencil) {
  glutInitDisplayMode(GLUT_RGBA | GLUT_SINGLE | GLUT_DEPTH);
  const int window = glutCreateWindow("tarnel glInfo test");
  // Asked while the new window is current, since glutCreateWindow makes it so; after
  // glutDestroyWindow its context is gone.
  const bool hasStencil = glInteger(GL_STENCIL_BITS) != 0;
  const std::string info = glInfo();
  glutDestroyWindow(window);
  glutSetWindow(gltest::window());

  EXPECT_NE(info.find("\nDouble-buffering : not supported.\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\n       RGBA mode : enabled.\n"), std::string::npos) << info;
  // A display may grant stencil bits nobody asked for. The two checks above hold either way, only
  // the zero count below does not.
  if (hasStencil) {
    GTEST_SKIP() << "the display gave the window a stencil buffer anyway";
  }
  const std::string last = "\n  Stencil buffer : 0 bit-planes.";
  // Without this check a shorter text would wrap the unsigned subtraction below and make substr
  // throw.
  ASSERT_GE(info.size(), last.size());
  EXPECT_EQ(info.substr(info.size() - last.size()), last) << info;
}

}  // namespace
