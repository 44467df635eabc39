// Reference for the pellux test: runs pellux's depth-copy test in a window of pellux's
// size and prints, for every pixel of the right half, whether the copied depth equals the
// depth that drawing the ramp there gives: one line per row, top row first, '1' exact.
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "apps/depthcopy/DepthCopyWindow.h"

namespace {

constexpr int kSize = 400;
constexpr int kHalf = kSize / 2;

std::vector<unsigned int> rightHalfDepth() {
  std::vector<unsigned int> depth(static_cast<std::size_t>(kHalf) * kSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(kHalf, 0, kHalf, kSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
  return depth;
}

void display() {
  VekViewport v;
  v.width = kSize;
  v.height = kSize;
  glEnable(GL_DEPTH_TEST);
  drawAndCopyDepthRamp(v);
  const std::vector<unsigned int> copied = rightHalfDepth();
  // The ramp drawn straight into the right half, depth always written.
  glViewport(kHalf, 0, kHalf, kSize);
  glDepthFunc(GL_ALWAYS);
  drawDepthRamp();
  const std::vector<unsigned int> drawn = rightHalfDepth();
  for (int row = kSize - 1; row >= 0; --row) {
    for (int column = 0; column < kHalf; ++column) {
      const std::size_t i = static_cast<std::size_t>(row) * kHalf + column;
      std::putchar(copied[i] == drawn[i] ? '1' : '0');
    }
    std::putchar('\n');
  }
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(kSize, kSize);
  glutInitWindowPosition(10, 10);
  glutCreateWindow("pellux reference");
  glutDisplayFunc(display);
  glutMainLoop();
  return 1;
}
