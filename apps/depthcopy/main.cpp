// pellux: checks whether the OpenGL implementation copies depth values exactly.
#include <cstdio>
#include <memory>

#include "apps/depthcopy/DepthCopyWindow.h"
#include "toolkit/window/GlutMaster.h"

// The command line is not read: pellux has no options.
int main() {
  std::printf("Pellux\nBy the tarnel developers\n\n");
  std::fflush(stdout);
  GlutMaster::openWindow(std::make_unique<DepthCopyWindow>());
  // The dispatcher ends the process when the window is closed.
  if (GlutMaster::pending()) GlutMaster::mainLoop();
  return 0;
}
