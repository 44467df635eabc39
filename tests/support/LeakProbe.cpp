// Leaks memory from inside a GLUT display callback when asked to, so the sanitizer test
// run can show that the leak check sees our own leaks there: every callback runs below
// GLUT's own frames, and a suppression that names the GLUT library as a whole would hide
// them. Built for the sanitizer run only.
#include <GL/glut.h>

#include <cstdlib>
#include <cstring>

namespace {

bool leak = false;

// An odd size, so the test can tell this leak from anything else in the report.
constexpr std::size_t kLeakSize = 4321;

__attribute__((noinline)) void allocateAndForget() {
  char* block = new char[kLeakSize];
  std::memset(block, 1, kLeakSize);
}

// The process ends from a later callback, when the display callback's frame, and any
// pointer left in it, is gone.
void quit(int) {
  std::exit(0);
}

void display() {
  if (leak) allocateAndForget();
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
  glutTimerFunc(0, quit, 0);
}

}  // namespace

int main(int argc, char** argv) {
  leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(64, 64);
  glutCreateWindow("leak probe");
  glutDisplayFunc(display);
  glutMainLoop();
  return 1;
}
