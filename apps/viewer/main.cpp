// tarnel: reads the command line, opens the viewer window and runs the GLUT main loop.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgViewer.h"
#include "toolkit/window/GlutMaster.h"

namespace {

bool startUp(const std::vector<std::string>& arguments) {
  const CommandLine line =
      parseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (!line.quiet) {
    std::cout << bannerText() << std::endl;
    std::cout << commandLineSummary() << std::endl;
  }
  // The dispatcher owns the window once it is open.
  static CsgViewer* viewer = nullptr;
  if (viewer == nullptr) {
    viewer = new CsgViewer(line.width, line.height, line.settings, line.iniFile);
  }
  viewer->open();
  if (line.fullScreen) {
    viewer->enterFullScreen();
  }
  if (line.modelFile == "-") {
    viewer->loadModel(std::cin);
  } else if (!line.modelFile.empty()) {
    // A file that cannot be read is reported, so a mistyped name does not pass for the
    // default model; that model stays.
    std::ifstream file(line.modelFile);
    if (file) {
      viewer->loadModel(file);
    } else {
      std::cerr << "Error opening CSG model file: " << line.modelFile << std::endl;
    }
  }
  viewer->appendKeys(line.keys);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  if (!startUp(arguments)) {
    return 1;
  }
  if (GlutMaster::pending()) {
    GlutMaster::mainLoop();
  }
  return 0;
}
