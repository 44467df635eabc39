// Fuzz target: -set text applied to the viewer's own settings tree, from the defaults each
// time, then written to a settings file as saveIni does and read back, which must give every
// value back (floats aside).
// The viewer is made once without a GLUT window, so nothing reaches GL.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/viewer/CsgViewer.h"
#include "fuzz/FuzzSupport.h"
#include "toolkit/fields/VekFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzFolder();
  static CsgViewer viewer(300, 300, std::string(), fuzzFolder() + "/absent.ini");
  const ReferenceCountPtr<VekField>& settings = viewer.settings();
  settings->reset();
  readText(settings, fuzzText(data, size));
  const std::string applied = fieldSnapshot(settings);
  const std::string file = fuzzFolder() + "/tarnel.ini";
  fuzzCheck(writeSettingsFileQuickly(settings, file), "the settings file is written");
  settings->reset();
  fuzzCheck(readFile(settings, file), "every line of a written file is a setting");
  fuzzCheck(fieldSnapshot(settings) == applied, "written settings read back whole", applied);
  return 0;
}
