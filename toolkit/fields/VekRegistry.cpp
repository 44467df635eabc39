// Per-user settings store of nested keys holding string values: this toolkit's stand-in for
// the current user's part of the Windows registry, kept as text files.
#include "toolkit/fields/VekRegistry.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/AtomicFile.h"
#include "toolkit/fields/QuotedText.h"
#include "toolkit/fields/VekField.h"

// The file format, one key per section:
//
//   ; comment
//   "value"="text"        values of the key path itself come before the first section
//   [sub\inner]           starts the key inner inside sub, relative to the key path
//   "value"="text"
//
// Names and values are quoted, with the escapes \\ \" \t \n \r and \xHH; every byte outside
// printable ASCII is written as \xHH, so the file stays plain text whatever the values hold.

namespace {

constexpr char kFolder[] = "tarnel";
constexpr char kSuffix[] = ".keys";
// The first lines of every file, for a person who opens it.
constexpr char kHeader[] =
    "; Settings kept by tarnel. A line [a\\b] starts key b inside key a; the \"name\"=\"value\"\n"
    "; lines after it are its string values, with the escapes \\\\ \\\" \\t \\n \\r and \\xHH.\n";

// The user's configuration folder; empty when neither XDG_CONFIG_HOME nor HOME tells it.
std::string configurationFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return std::string();
}

// The names of a key path, or false when one of them is refused.
bool keyPathNames(const std::string& keyPath, std::vector<std::string>& names) {
  split(keyPath, "\\", names);
  for (const std::string& name : names) {
    if (!VekRegistryKey::validName(name)) return false;
  }
  return true;
}

// The file that keeps the key path; empty when the key path or the folder is unusable.
std::string fileOf(const std::string& keyPath) {
  std::vector<std::string> names;
  const std::string folder = configurationFolder();
  if (folder.empty() || !keyPathNames(keyPath, names)) return std::string();
  std::string file = folder + "/" + kFolder;
  for (const std::string& name : names) file += "/" + name;
  return file + kSuffix;
}

// Makes every folder on the way to path's last "/"; the configuration folder and ours are
// private to the user, as the XDG base directory rules ask.
bool makeFoldersFor(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat status {};
  const std::string last = path.substr(0, path.rfind('/'));
  return stat(last.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::size_t skipBlanks(const std::string& line, std::size_t at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// A value line "name"="text" with blanks allowed around "=" and at the end.
bool parseValueLine(const std::string& line, std::size_t at, std::string& valueName,
                    std::string& value) {
  if (!readQuoted(line, at, valueName)) return false;
  at = skipBlanks(line, at);
  if (at >= line.size() || line[at] != '=') return false;
  at = skipBlanks(line, at + 1);
  if (!readQuoted(line, at, value)) return false;
  return skipBlanks(line, at) == line.size() && VekRegistryKey::validName(valueName);
}

}  // namespace

struct VekRegistryKey::Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::unique_ptr<Node>> keys;

  Node* findKey(const std::string& keyName) const {
    for (const std::unique_ptr<Node>& key : keys) {
      if (key->name == keyName) return key.get();
    }
    return nullptr;
  }

  Node& makeKey(const std::string& keyName) {
    if (Node* key = findKey(keyName)) return *key;
    keys.push_back(std::make_unique<Node>());
    keys.back()->name = keyName;
    return *keys.back();
  }

  const std::string* findValue(const std::string& valueName) const {
    for (const auto& [storedName, stored] : values) {
      if (storedName == valueName) return &stored;
    }
    return nullptr;
  }

  void setValue(const std::string& valueName, const std::string& value) {
    for (auto& [storedName, stored] : values) {
      if (storedName == valueName) {
        stored = value;
        return;
      }
    }
    values.emplace_back(valueName, value);
  }

  // Takes every well-formed line of a stored file into the tree below this key. Other lines
  // are skipped, and so are the values under a section whose path is refused, so a damaged or
  // hand-edited file changes only what it names validly.
  void read(const std::string& text) {
    std::vector<std::string> lines;
    split(text, "\n", lines);
    Node* current = this;
    for (std::string& line : lines) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t at = skipBlanks(line, 0);
      if (at == line.size() || line[at] == ';' || line[at] == '#') continue;
      if (line[at] == '[') {
        current = section(line, at);
        continue;
      }
      std::string valueName;
      std::string value;
      if (current != nullptr && parseValueLine(line, at, valueName, value)) {
        current->setValue(valueName, value);
      }
    }
  }

  // The key a section line "[sub\inner]" starting at line[at] names, made when missing; null
  // when the line is malformed or a name is refused.
  Node* section(const std::string& line, std::size_t at) {
    const std::size_t close = line.rfind(']');
    if (close == std::string::npos || close <= at || skipBlanks(line, close + 1) != line.size()) {
      return nullptr;
    }
    std::vector<std::string> names;
    if (!keyPathNames(line.substr(at + 1, close - at - 1), names)) return nullptr;
    Node* key = this;
    for (const std::string& keyName : names) key = &key->makeKey(keyName);
    return key;
  }

  // Appends this key's values, then a section for each key below it, depth first; path is the
  // section name of this key, empty for the key path itself.
  void write(std::string& out, const std::string& path) const {
    if (!path.empty()) out += "\n[" + path + "]\n";
    for (const auto& [valueName, value] : values) {
      appendQuoted(out, valueName);
      out += '=';
      appendQuoted(out, value);
      out += '\n';
    }
    for (const std::unique_ptr<Node>& key : keys) {
      key->write(out, path.empty() ? key->name : path + "\\" + key->name);
    }
  }
};

struct VekRegistryKey::Hive {
  std::string file;
  Node root;
};

VekRegistryKey VekRegistryKey::create(const std::string& keyPath) {
  const std::string file = fileOf(keyPath);
  if (file.empty() || !makeFoldersFor(file)) return VekRegistryKey();
  auto hive = std::make_shared<Hive>();
  hive->file = file;
  std::ifstream in(file, std::ios::binary);
  struct stat status {};
  if (in) {
    std::string text;
    readStream(in, text);
    hive->root.read(text);
  } else if (stat(file.c_str(), &status) == 0) {
    // The file exists but cannot be read: writing now would drop what it holds.
    return VekRegistryKey();
  }
  Node* root = &hive->root;
  return VekRegistryKey(std::move(hive), root, true, true);
}

VekRegistryKey VekRegistryKey::open(const std::string& keyPath) {
  const std::string file = fileOf(keyPath);
  if (file.empty()) return VekRegistryKey();
  std::ifstream in(file, std::ios::binary);
  if (!in) return VekRegistryKey();
  auto hive = std::make_shared<Hive>();
  hive->file = file;
  std::string text;
  readStream(in, text);
  hive->root.read(text);
  Node* root = &hive->root;
  return VekRegistryKey(std::move(hive), root, false, false);
}

VekRegistryKey::VekRegistryKey() = default;

VekRegistryKey::VekRegistryKey(std::shared_ptr<Hive> hive, Node* node, bool writable, bool ownsHive)
    : hive_(std::move(hive)), node_(node), writable_(writable), ownsHive_(ownsHive) {}

VekRegistryKey::VekRegistryKey(VekRegistryKey&& other) noexcept
    : hive_(std::move(other.hive_)),
      node_(std::exchange(other.node_, nullptr)),
      writable_(std::exchange(other.writable_, false)),
      ownsHive_(std::exchange(other.ownsHive_, false)) {}

VekRegistryKey& VekRegistryKey::operator=(VekRegistryKey&& other) noexcept {
  if (this != &other) {
    close();
    hive_ = std::move(other.hive_);
    node_ = std::exchange(other.node_, nullptr);
    writable_ = std::exchange(other.writable_, false);
    ownsHive_ = std::exchange(other.ownsHive_, false);
  }
  return *this;
}

VekRegistryKey::~VekRegistryKey() {
  close();
}

VekRegistryKey VekRegistryKey::createKey(const std::string& keyName) {
  if (node_ == nullptr || !writable_ || !validName(keyName)) return VekRegistryKey();
  return VekRegistryKey(hive_, &node_->makeKey(keyName), true, false);
}

VekRegistryKey VekRegistryKey::openKey(const std::string& keyName) const {
  Node* key = node_ != nullptr && validName(keyName) ? node_->findKey(keyName) : nullptr;
  if (key == nullptr) return VekRegistryKey();
  return VekRegistryKey(hive_, key, false, false);
}

bool VekRegistryKey::setValue(const std::string& valueName, const std::string& value) {
  if (node_ == nullptr || !writable_ || !validName(valueName)) return false;
  node_->setValue(valueName, value);
  return true;
}

bool VekRegistryKey::queryValue(const std::string& valueName, std::string& value) const {
  const std::string* stored = node_ != nullptr ? node_->findValue(valueName) : nullptr;
  if (stored == nullptr) return false;
  value = *stored;
  return true;
}

bool VekRegistryKey::close() {
  bool written = true;
  if (node_ != nullptr && ownsHive_) {
    std::string text = kHeader;
    hive_->root.write(text, std::string());
    written = writeFileAtomically(hive_->file, text);
  }
  hive_.reset();
  node_ = nullptr;
  writable_ = false;
  ownsHive_ = false;
  return written;
}

bool VekRegistryKey::validName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool saveRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath) {
  assert(root && "saveRegistry: empty root");
  VekRegistryKey key = VekRegistryKey::create(keyPath);
  if (!key) return false;
  root->writeRegistry(key);
  return key.close();
}

bool loadRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath) {
  assert(root && "loadRegistry: empty root");
  VekRegistryKey key = VekRegistryKey::open(keyPath);
  if (!key) return false;
  root->readRegistry(key);
  key.close();
  return true;
}
