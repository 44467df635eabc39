// Fuzz target: a key script ("+keys") played on the real viewer, made without a window, as
// its frames would play it: cut into one frame's batches, each key handed to the viewer's key
// handler, which looks it up in the command table and runs the command on the viewer's own
// state and settings. After every batch the algorithm and info page stay inside their tables,
// a tree or primitive stays selected, and the settings the keys left survive a settings file
// whole (floats aside).
// Commands that need GL or write files are passed over: Verify draws and reads frames, the
// Save entries write files named by a counter (the captures read the frame buffer), and "|"
// writes the settings file with a flush to the disk. Every other command runs without GL: the
// window calls reach GLUT only for an open window, and the depth-range keys change the
// examiner's volume in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ViewerCommand.h"
#include "fuzz/FuzzSupport.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

bool needsGlOrWritesFiles(unsigned char key) {
  const ViewerCommand* command = commandForKey(CsgViewer::commands(), key);
  return command != nullptr &&
         ((command->menu != nullptr && std::strcmp(command->menu, "Save") == 0) ||
          command->label == "Verify" || command->label == "Write settings");
}

void checkViewer(CsgViewer& viewer, const std::string& batch) {
  CsgShape& shape = viewer.shape();
  fuzzCheck(shape.mode >= 0 && shape.mode < csgModeCount, "the algorithm is one of the table",
            batch);
  const ReferenceCountPtr<VekField>& settings = viewer.settings();
  fuzzCheck(!find(settings, "tarnel.display.info")->text().empty(),
            "the info page is one of the table", batch);
  fuzzCheck(shape.trees.empty() || shape.current().get() != nullptr,
            "a tree or primitive stays selected", batch);

  const std::string played = fieldSnapshot(settings);
  const std::string file = fuzzFolder() + "/keys.ini";
  fuzzCheck(writeSettingsFileQuickly(settings, file), "the settings file is written");
  settings->reset();
  fuzzCheck(readFile(settings, file), "every line of a written file is a setting");
  fuzzCheck(fieldSnapshot(settings) == played, "the settings the keys left read back whole",
            batch + "\n" + played);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The toggles report on standard output; a run of millions would only fill a log.
  static const bool quiet = [] {
    std::cout.rdbuf(nullptr);
    return true;
  }();
  static_cast<void>(quiet);
  // A fresh viewer each time, so that an input does what it does alone; its -ini file is
  // missing, so no settings from earlier runs come in.
  CsgViewer viewer(300, 300, std::string(), fuzzFolder() + "/absent.ini");
  std::string pending = fuzzText(data, size);
  while (!pending.empty()) {
    const std::string batch = takeKeyBatch(pending);
    for (const char key : batch) {
      const auto code = static_cast<unsigned char>(key);
      if (!needsGlOrWritesFiles(code)) viewer.onKeyboard(code, 0, 0);
    }
    checkViewer(viewer, batch);
  }
  // "." freezes the toolkit's animation clock, which outlives the viewer.
  thawClock();
  return 0;
}
