// GoogleTest main for GL tests: opens one real GLUT window before the tests run.
// Without a display the run fails loudly; a GL test never passes without a context.
// After every test, a GL error still pending or a matrix or attribute stack left deeper
// than before the test fails that test: code that pushes and forgets to pop is caught
// where it happens, not by a wrong image in some later test.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "tests/support/GLTestSupport.h"

namespace gltest {
void setWindow(int id);
}

namespace {

const char* errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

struct Stack {
  const char* name;
  GLenum depthQuery;
};

constexpr std::array<Stack, 5> kStacks = {{
    {"modelview matrix", GL_MODELVIEW_STACK_DEPTH},
    {"projection matrix", GL_PROJECTION_STACK_DEPTH},
    {"texture matrix", GL_TEXTURE_STACK_DEPTH},
    {"attribute", GL_ATTRIB_STACK_DEPTH},
    {"client attribute", GL_CLIENT_ATTRIB_STACK_DEPTH},
}};

// Pops one level of the stack at index i of kStacks.
void popOne(std::size_t i) {
  switch (i) {
    case 0:
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
      break;
    case 1:
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      break;
    case 2:
      glMatrixMode(GL_TEXTURE);
      glPopMatrix();
      break;
    case 3:
      glPopAttrib();
      break;
    default:
      glPopClientAttrib();
      break;
  }
}

class GLStateCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    glutSetWindow(gltest::window());
    for (std::size_t i = 0; i < kStacks.size(); ++i) depth_[i] = depth(i);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode_);
  }

  // Failures added here belong to the test that just ended. Afterwards the stacks and
  // the error flags are put back, so one faulty test does not fail every later one.
  void OnTestEnd(const ::testing::TestInfo&) override {
    glutSetWindow(gltest::window());
    for (int n = 0; n < 16; ++n) {
      const GLenum error = glGetError();
      if (error == GL_NO_ERROR) break;
      ADD_FAILURE() << "The test left a GL error pending: " << errorName(error);
    }
    bool popped = false;
    for (std::size_t i = 0; i < kStacks.size(); ++i) {
      const GLint now = depth(i);
      if (now > depth_[i]) {
        ADD_FAILURE() << "The test left the " << kStacks[i].name << " stack " << now - depth_[i]
                      << " level(s) deeper than it found it";
        for (GLint level = now; level > depth_[i]; --level) popOne(i);
        popped = true;
      }
    }
    if (popped) glMatrixMode(static_cast<GLenum>(matrixMode_));
    while (glGetError() != GL_NO_ERROR) {
    }
  }

 private:
  static GLint depth(std::size_t i) {
    GLint value = 0;
    glGetIntegerv(kStacks[i].depthQuery, &value);
    return value;
  }

  std::array<GLint, kStacks.size()> depth_{};
  GLint matrixMode_ = GL_MODELVIEW;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "GL tests need an X display; run them under xvfb-run.\n");
    return 1;
  }
  glutInit(&argc, argv);
#ifdef GLTEST_WITHOUT_STENCIL
  // The variant for code that must cope with a context without a stencil buffer.
  constexpr unsigned int kStencil = 0;
  constexpr int kWantedStencilBits = 0;
#else
  constexpr unsigned int kStencil = GLUT_STENCIL;
  constexpr int kWantedStencilBits = 8;
#endif
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | kStencil);
  glutInitWindowSize(gltest::windowSize(), gltest::windowSize());
  glutInitWindowPosition(0, 0);
  const int id = glutCreateWindow("tarnel GL test");
  gltest::setWindow(id);
  GLint depthBits = 0, stencilBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  const bool stencilAsWanted =
      kWantedStencilBits == 0 ? stencilBits == 0 : stencilBits >= kWantedStencilBits;
  if (depthBits < 16 || !stencilAsWanted) {
    std::fprintf(stderr, "GL tests need depth and %d stencil bits; got %d and %d.\n",
                 kWantedStencilBits, depthBits, stencilBits);
    return 1;
  }
  // Draw into and read from the back buffer: nothing is shown, nothing is lost to
  // pixel ownership tests of an unmapped or covered window.
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glViewport(0, 0, gltest::windowSize(), gltest::windowSize());
  // Appended after the default printer, so its end-of-test failures are printed with
  // the test they belong to (end events reach listeners in reverse order).
  ::testing::UnitTest::GetInstance()->listeners().Append(new GLStateCheck);
  return RUN_ALL_TESTS();
}
