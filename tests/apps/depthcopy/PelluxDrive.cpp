// Runs pellux without a person: saves its colour buffer through its menu into the current
// directory, closes it, and says where the image is. scripts/run uses it under Xvfb.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/apps/depthcopy/PelluxDriver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <pellux program>\n", argv[0]);
    return 2;
  }
  char* here = getcwd(nullptr, 0);
  const std::string directory = here != nullptr ? here : ".";
  std::free(here);
  const std::string capture = "00000000.ppm";
  // A 400 x 400 colour capture: its header and three bytes a pixel.
  const long bytes = 15 + 400 * 400 * 3;
  const pellux::Run run =
      pellux::saveThroughMenu(argv[1], directory, pellux::SaveEntry::rgb, capture, bytes);
  std::fputs(run.output.c_str(), stdout);
  if (!run.problem.empty()) {
    std::fprintf(stderr, "pellux could not be driven: %s\n", run.problem.c_str());
    return 1;
  }
  std::printf("Saved the colour buffer through the menu (Save PPM > RGB): %s/%s\n",
              directory.c_str(), capture.c_str());
  return 0;
}
