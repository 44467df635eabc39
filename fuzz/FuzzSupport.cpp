// What the fuzz targets share: trees, snapshots, a settings folder and the failing check.
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "toolkit/fields/VekFields.h"

namespace {

const char* const kShapes[] = {"Sphere", "Box", "Cone"};

// Recurses depth first, handing each group's own path down as the prefix: the root has an empty
// prefix, so a leaf two groups down gets a path such as "tarnel.inner.color". A group adds no line
// of its own.
void snapshotOf(const VekField& field, const std::string& prefix, std::string& out) {
  const std::string path = prefix.empty() ? field.name : prefix + "." + field.name;
  if (const auto* group = dynamic_cast<const VekFields*>(&field)) {
    for (const ReferenceCountPtr<VekField>& child : group->children) snapshotOf(*child, path, out);
    return;
  }
  if (dynamic_cast<const VekFields::VekFieldFloat*>(&field) != nullptr) return;
  out += path + "=" + field.text() + '\n';
}

}  // namespace

// The explicit size keeps zero bytes inside the text, which the command line target needs to split
// its arguments.
std::string fuzzText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void fuzzCheck(bool holds, const char* what, const std::string& detail) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

const std::string& fuzzFolder() {
  // The static's initialiser runs once per process, so later calls return the same folder and
  // leave the environment alone.
  static const std::string folder = [] {
    // mkdtemp overwrites the six X characters in place, so the template must be a writable,
    // zero-terminated buffer.
    std::vector<char> name = {'/', 't', 'm', 'p', '/', 't', 'a', 'r', 'n', 'e', 'l', '-',
                              'f', 'u', 'z', 'z', '-', 'X', 'X', 'X', 'X', 'X', 'X', '\0'};
    fuzzCheck(mkdtemp(name.data()) != nullptr, "a folder for the settings store");
    setenv("XDG_CONFIG_HOME", name.data(), 1);
    return std::string(name.data());
  }();
  return folder;
}

std::string fieldSnapshot(const ReferenceCountPtr<VekField>& root) {
  std::string out;
  snapshotOf(*root, std::string(), out);
  return out;
}

// The text is built in memory first, so a tree that cannot be written returns false before the
// file is truncated.
bool writeSettingsFileQuickly(const ReferenceCountPtr<VekField>& tree, const std::string& file) {
  std::ostringstream text;
  if (!writeText(tree, text, "")) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text.str();
  return static_cast<bool>(out);
}

FuzzSettings::FuzzSettings() {
  auto* group = new VekFields("tarnel");
  root = ReferenceCountPtr<VekField>(group);
  group->addBool(flag, "flag");
  group->addInt(count, "count");
  group->addFloat(ratio, "ratio");
  group->addDouble(position, "position");
  group->addString(label, "label");
  // The 3 must match the number of names in kShapes.
  group->addEnum(shape, 3, kShapes, "shape");
  auto* inner = new VekFields("inner");
  group->add(inner);
  inner->addString(path, "path");
  inner->addVector(vector, "vector");
  inner->addColor(color, "color");
}
