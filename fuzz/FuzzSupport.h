// What the fuzz targets share: a settings tree with a field of every kind, exact snapshots of
// a tree, a private settings folder, and the check that stops a run on a broken promise.
#ifndef TARNEL_FUZZ_FUZZSUPPORT_H
#define TARNEL_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/color/VekColor.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekField.h"
#include "toolkit/math/Vector.h"

// The input bytes as a string.
std::string fuzzText(const std::uint8_t* data, std::size_t size);

// Writes what failed and aborts, so that the fuzzer saves the input as a crash and a replay
// test fails on it.
void fuzzCheck(bool holds, const char* what, const std::string& detail = std::string());

// A folder of this process's own, made on first use and set as XDG_CONFIG_HOME so that the
// settings store keeps its files there.
const std::string& fuzzFolder();

// Every field of the tree below root as "path=text" lines, with the exact bytes of doubles.
// Float fields are left out: their text keeps six decimals, so a round trip may change them.
std::string fieldSnapshot(const ReferenceCountPtr<VekField>& root);

// Writes the tree to file as writeFile does, without its flush to the disk, which would slow
// fuzzing a hundredfold; false when the tree cannot be written.
bool writeSettingsFileQuickly(const ReferenceCountPtr<VekField>& tree, const std::string& file);

// A tree "tarnel" with a field of every kind and nested groups.
struct FuzzSettings {
  bool flag = true;
  int count = 3;
  float ratio = 0.25f;
  double position = 1.0 / 3.0;
  std::string label = "label";
  std::string path = "sky.ppm";
  int shape = 1;
  Vector vector{1.0, 2.0, 3.0};
  VekColor color{0.5, 0.25, 0.125, 1.0};
  ReferenceCountPtr<VekField> root;

  FuzzSettings();
};

#endif
