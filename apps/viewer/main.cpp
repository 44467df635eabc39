// tarnel: reads the command line, opens the viewer window and runs the GLUT main loop.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgViewer.h"
#include "toolkit/window/GlutMaster.h"

namespace {

void startUp(const std::vector<std::string>& arguments) {
  const CommandLine line =
      parseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (!line.quiet) {
    std::cout << bannerText() << std::endl;
    std::cout << commandLineSummary() << std::endl;
  }
  auto window = std::make_unique<CsgViewer>(line.width, line.height, line.settings, line.iniFile);
  CsgViewer* const viewer = window.get();
  GlutMaster::openWindow(std::move(window));
  if (line.fullScreen) {
    viewer->enterFullScreen();
  }
  const std::string watchRefused = watchRefusal(line);
  if (!watchRefused.empty()) {
    std::cerr << watchRefused << std::endl;
  }
  if (line.watch && watchRefused.empty()) {
    viewer->watchModelFile(line.modelFile);
  } else if (line.modelFile == "-") {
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
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  startUp(arguments);
  if (GlutMaster::pending()) {
    GlutMaster::mainLoop();
  }
  return 0;
}
