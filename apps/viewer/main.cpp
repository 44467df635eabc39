// tarnel: reads the command line, opens the viewer window and runs the GLUT main loop.
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ModelReading.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/data/RegularFile.h"
#include "toolkit/fields/SettingsList.h"
#include "toolkit/window/GlutMaster.h"

namespace {

// The model named on the command line, read and parsed before any window opens, so that a
// scripted run whose model cannot be had draws nothing.
struct StartModel {
  bool given = false;
  bool ok = false;
  ModelReading reading;
  // What went wrong, as shown on standard error and on the model error page.
  std::string error;
};

StartModel readStartModel(const CommandLine& line) {
  StartModel start;
  if (line.modelFile.empty() || (line.watch && watchRefusal(line).empty())) return start;
  start.given = true;
  const bool standardInput = line.modelFile == "-";
  const std::string shown = standardInput ? "standard input" : printableText(line.modelFile);
  std::string text, reason;
  const bool read = standardInput ? readLimitedStream(std::cin, kModelFileLimit, text, reason)
                                  : readRegularFile(line.modelFile, kModelFileLimit, text, reason);
  if (!read) {
    start.error = modelFileErrorText(standardInput ? "standard input" : line.modelFile, reason);
    return start;
  }
  // Mesh sizes are progress for a person at the console; scripted and quiet runs keep
  // standard output for their results.
  std::ostream silent(nullptr);
  const bool quiet = line.quiet || line.verify || !line.pictureFile.empty();
  start.reading = readModel(text, quiet ? silent : std::cout, shown);
  if (!start.reading.ok) {
    start.error = start.reading.messages + "Error loading CSG model.\n";
    return start;
  }
  // Warnings of a model that reads, such as an open mesh.
  std::cerr << start.reading.messages;
  if (start.reading.model.trees.empty() && start.reading.model.primitives.empty()) {
    start.error = "The CSG model " + shown + " holds no tree and no primitive.\n";
    return start;
  }
  start.ok = true;
  return start;
}

CsgViewer* startUp(const CommandLine& line, StartModel& start) {
  const bool scripted = line.verify || !line.pictureFile.empty();
  if (!line.quiet && !scripted) {
    std::cout << bannerText() << std::endl;
    std::cout << commandLineSummary() << std::endl;
  }
  // A picture shows the model's result, drawn with SCS and without an info page, unless
  // -set asks otherwise.
  const std::string settings =
      line.pictureFile.empty()
          ? line.settings
          : "tarnel.shape.mode:SCS\ntarnel.display.info:Hidden\n" + line.settings;
  auto window = std::make_unique<CsgViewer>(line.width, line.height, settings, line.iniFile);
  CsgViewer* const viewer = window.get();
  viewer->setQuiet(line.quiet);
  GlutMaster::openWindow(std::move(window));
  if (line.fullScreen) {
    viewer->enterFullScreen();
  }
  const std::string watchRefused = watchRefusal(line);
  if (!watchRefused.empty()) {
    std::cerr << watchRefused << std::endl;
  }
  if (line.watch && watchRefused.empty()) {
    if (viewer->watchModelFile(line.modelFile) && !viewer->viewFromSettings()) {
      viewer->viewAll();
    }
  } else if (start.ok) {
    viewer->setModel(std::move(start.reading.model));
    if (!viewer->viewFromSettings()) {
      viewer->viewAll();
    }
  } else if (start.given) {
    // The viewer goes on with the default model, and says on screen why.
    viewer->showModelError(start.error + "The default model is shown instead.");
  }
  viewer->appendKeys(line.keys);
  return viewer;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const CommandLine line =
      parseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (!line.error.empty()) {
    std::cerr << "tarnel: " << printableText(line.error) << std::endl;
    return 2;
  }
  // Help, version and the settings list print and end before any window opens.
  if (line.help) {
    std::cout << usageText();
    return 0;
  }
  if (line.version) {
    std::cout << versionText();
    return 0;
  }
  if (line.listSettings) {
    // The list gives the values the fields were made with, before any settings file is read;
    // the window is never opened. A settings file that cannot exist keeps the user's store
    // out of it.
    const CsgViewer defaults(line.width, line.height, std::string(), "/nonexistent/tarnel.ini");
    writeSettingsList(defaults.settings(), std::cout);
    return 0;
  }
  StartModel start = readStartModel(line);
  const bool scripted = line.verify || !line.pictureFile.empty();
  if (!start.error.empty()) {
    std::cerr << start.error;
    if (scripted) {
      return 2;
    }
  }
  CsgViewer* const viewer = startUp(line, start);
  // -verify and -o draw their frames and end, without waiting for a person.
  if (line.verify) {
    viewer->verifyAndExit();
  } else if (!line.pictureFile.empty()) {
    viewer->writePictureAndExit(line.pictureFile);
  }
  if (GlutMaster::pending()) {
    GlutMaster::mainLoop();
  }
  return 0;
}
