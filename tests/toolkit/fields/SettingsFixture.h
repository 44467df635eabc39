// Test helpers for settings files and the settings store: a private configuration folder, a
// tree of every field kind, and a file-size limit that makes writes fail part way.
#ifndef TARNEL_TESTS_TOOLKIT_FIELDS_SETTINGSFIXTURE_H
#define TARNEL_TESTS_TOOLKIT_FIELDS_SETTINGSFIXTURE_H

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"

namespace settingstest {

using Ptr = ReferenceCountPtr<VekField>;

// A fresh folder that XDG_CONFIG_HOME names while the object lives, so no test reaches the real
// user's configuration; it is removed, and the variable restored, afterwards.
class ConfigFolder {
 public:
  ConfigFolder() {
    char name[] = "/tmp/settings-test-XXXXXX";
    path = mkdtemp(name);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old, hadOld = true;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~ConfigFolder() {
    if (hadOld) {
      setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;

  std::string path;

 private:
  std::string saved;
  bool hadOld = false;
};

// Files larger than the limit cannot be written while the object lives: a write past it fails
// as it would on a full disk (the signal the kernel sends for it is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old{};
  void (*oldHandler)(int) = SIG_DFL;
};

inline std::string fileContents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeContents(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline const char* const kShapes[] = {"Sphere", "Box", "Cone", "Torus"};

// A tree "tarnel" with a field of every kind, a vector, a matrix and a nested group; doubles
// hold values whose decimals alone would not restore them.
struct Tree {
  bool flag = true;
  int count = -17;
  float ratio = 0.25f;
  double third = 1.0 / 3.0;
  double tiny = std::numeric_limits<double>::denorm_min();
  double negativeZero = -0.0;
  std::string label = "hello world";
  int shape = 2;
  Vector position{1.5, -2.0, 1e-300};
  Matrix matrix;
  int inner = 7;
  Ptr root;

  Tree() {
    auto* group = new VekFields("tarnel");
    root = Ptr(group);
    group->addBool(flag, "flag");
    group->addInt(count, "count");
    group->addFloat(ratio, "ratio");
    group->addDouble(third, "third");
    group->addDouble(tiny, "tiny");
    group->addDouble(negativeZero, "negativeZero");
    group->addString(label, "label");
    group->addEnum(shape, 4, kShapes, "shape");
    group->addVector(position, "position");
    auto* display = new VekFields("display");
    group->add(display);
    display->addMatrix(matrix, "matrix");
    auto* deeper = new VekFields("deeper");
    display->add(deeper);
    deeper->addInt(inner, "inner");
    for (int i = 0; i < 16; ++i) matrix[i] = 0.1 * (i + 1);
  }

  // Gives every field a value different from the one it holds.
  void change() {
    flag = !flag;
    count = 99;
    ratio = 4.0f;
    third = 2.0 / 7.0;
    tiny = 5e-324 * 3;
    negativeZero = 0.0;
    label = "changed";
    shape = 0;
    position = Vector{9.0, 8.0, 7.0};
    for (int i = 0; i < 16; ++i) matrix[i] = -1.0 / (i + 3);
    inner = -1;
  }

  // Every value, doubles by their bits, as text: equal snapshots mean equal trees.
  std::string snapshot() const {
    std::string text = std::to_string(flag) + " " + std::to_string(count) + " " +
                       std::to_string(ratio) + " " + label + " " + std::to_string(shape) + " " +
                       std::to_string(inner);
    for (double value : {third, tiny, negativeZero, position.x, position.y, position.z}) {
      text += " " + std::to_string(bitsOf(value));
    }
    for (int i = 0; i < 16; ++i) text += " " + std::to_string(bitsOf(matrix[i]));
    return text;
  }
};

}  // namespace settingstest

#endif
