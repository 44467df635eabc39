// Fuzz target: the input as a file of the settings store, and as settings text, read into a
// tree; the tree is then saved to the store and loaded into a fresh one, which must come back
// whole (floats aside, which keep six decimals), and as a whole store, not a damaged one.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/fields/VekRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzzFolder() + "/tarnel";
  mkdir(folder.c_str(), 0700);
  mkdir((folder + "/Fuzz").c_str(), 0700);
  const std::string text = fuzzText(data, size);
  {
    std::ofstream file(folder + "/Fuzz/In.keys", std::ios::binary | std::ios::trunc);
    file << text;
  }
  FuzzSettings settings;
  loadRegistry(settings.root, "Fuzz\\In");
  readText(settings.root, text);
  fuzzCheck(saveRegistry(settings.root, "Fuzz\\Out"), "the store saves");
  FuzzSettings copy;
  VekRegistryNote note;
  fuzzCheck(loadRegistry(copy.root, "Fuzz\\Out", note), "the store loads what it saved");
  fuzzCheck(!note.damaged, "what the store saved is a whole store", note.problem);
  fuzzCheck(fieldSnapshot(copy.root) == fieldSnapshot(settings.root),
            "the store gives back every value", fieldSnapshot(settings.root));
  return 0;
}
