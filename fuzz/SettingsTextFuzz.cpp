// Fuzz target: settings text read into a tree with a field of every kind; the tree then goes
// through a settings file into a fresh tree and must come back whole (floats aside, which keep
// six decimals).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "toolkit/fields/VekFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSettings settings;
  readText(settings.root, fuzzText(data, size));
  const std::string file = fuzzFolder() + "/settings.ini";
  fuzzCheck(writeSettingsFileQuickly(settings.root, file), "the settings file is written");
  FuzzSettings copy;
  fuzzCheck(readFile(copy.root, file), "every line of a written file is a setting");
  fuzzCheck(fieldSnapshot(copy.root) == fieldSnapshot(settings.root),
            "a settings file gives back every value", fieldSnapshot(settings.root));
  return 0;
}
