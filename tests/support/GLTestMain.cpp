// GoogleTest main for GL tests: opens one real GLUT window before the tests run.
// Without a display the run fails loudly; a GL test never passes without a context.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace gltest {
void setWindow(int id);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "GL tests need an X display; run them under xvfb-run.\n");
    return 1;
  }
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(256, 256);
  glutInitWindowPosition(0, 0);
  const int id = glutCreateWindow("tarnel GL test");
  gltest::setWindow(id);
  GLint depthBits = 0, stencilBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  if (depthBits < 16 || stencilBits < 8) {
    std::fprintf(stderr, "GL tests need depth and 8 stencil bits; got %d and %d.\n", depthBits,
                 stencilBits);
    return 1;
  }
  // Draw into and read from the back buffer: nothing is shown, nothing is lost to
  // pixel ownership tests of an unmapped or covered window.
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glViewport(0, 0, 256, 256);
  return RUN_ALL_TESTS();
}
