// tarnel: reads the command line, opens the viewer window and runs the GLUT main loop.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgViewer.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/window/GlutMaster.h"

namespace {

// A missing -ini file is made at the first save, so it is no mistake; one that exists but
// is no readable file is, and its settings would be ignored without a word.
void checkIniFile(const std::string& name) {
  struct stat info;
  const std::string shown = printableText(name);
  if (stat(name.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      std::cerr << "Settings file " << shown << " cannot be read (" << std::strerror(errno)
                << "); its settings are not used." << std::endl;
    }
  } else if (!S_ISREG(info.st_mode)) {
    std::cerr << "Settings file " << shown << " is not a regular file; its settings are not used."
              << std::endl;
  } else if (!std::ifstream(name)) {
    std::cerr << "Settings file " << shown << " cannot be read; its settings are not used."
              << std::endl;
  }
}

bool isDirectory(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Loads the model and says what went wrong beyond the reader's own lines: where a parse
// error is, or that a model holds nothing to show. source names the model in the messages.
void loadModel(CsgViewer& viewer, std::istream& in, const std::string& source) {
  if (viewer.loadModel(in)) {
    const CsgShape& shape = viewer.shape();
    if (shape.trees.empty() && shape.primitives.empty()) {
      std::cerr << "The CSG model " << source << " holds no tree and no primitive." << std::endl;
    }
  } else if (viewer.shape().errorLine > 0) {
    std::cerr << source << ":" << viewer.shape().errorLine
              << ": this line of the CSG model does not parse." << std::endl;
  }
}

CsgViewer* startUp(const CommandLine& line) {
  if (!line.quiet && !line.verify) {
    std::cout << bannerText() << std::endl;
    std::cout << commandLineSummary() << std::endl;
  }
  if (!line.iniFile.empty()) {
    checkIniFile(line.iniFile);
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
    loadModel(*viewer, std::cin, "standard input");
  } else if (!line.modelFile.empty()) {
    // A file that cannot be read is reported, so a mistyped name does not pass for the
    // default model; that model stays.
    const std::string shown = printableText(line.modelFile);
    const bool directory = isDirectory(line.modelFile);
    std::ifstream file;
    if (!directory) {
      file.open(line.modelFile);
    }
    if (file.is_open()) {
      loadModel(*viewer, file, shown);
    } else {
      std::cerr << "Error opening CSG model file: " << shown << std::endl;
      if (directory) {
        std::cerr << shown << " is a directory." << std::endl;
      }
    }
  }
  viewer->appendKeys(line.keys);
  return viewer;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const CommandLine line =
      parseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  // Help and version print and end before any window or setting is touched.
  if (line.help) {
    std::cout << usageText();
    return 0;
  }
  if (line.version) {
    std::cout << versionText();
    return 0;
  }
  CsgViewer* const viewer = startUp(line);
  // -verify draws its frames, prints its lines and ends, without waiting for a person.
  if (line.verify) {
    viewer->verifyAndExit();
  }
  if (GlutMaster::pending()) {
    GlutMaster::mainLoop();
  }
  return 0;
}
