// Per-user settings store of nested keys holding string values: this toolkit's stand-in for
// the current user's part of the Windows registry, kept as text files.
#include "toolkit/fields/VekRegistryKey.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "toolkit/data/RegularFile.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/AtomicFile.h"
#include "toolkit/fields/QuotedText.h"
#include "toolkit/fields/SettingsFileLimit.h"

// The file format, one key per section:
//
//   ; comment
//   "value"="text"        values of the key path itself come before the first section
//   [sub\inner]           starts the key inner inside sub, relative to the key path
//   "value"="text"
//
// Names and values are quoted, with the escapes \\ \" \t \n \r and \xHH; every byte outside
// printable ASCII is written as \xHH, so the file stays plain text whatever the values hold.
// The last line is kFooter: a file without it was cut short.

namespace {

constexpr char kFolder[] = "tarnel";
constexpr char kSuffix[] = ".keys";
// The first lines of every file, for a person who opens it.
constexpr char kHeader[] =
    "; Settings kept by tarnel. A line [a\\b] starts key b inside key a; the \"name\"=\"value\"\n"
    "; lines after it are its string values, with the escapes \\\\ \\\" \\t \\n \\r and \\xHH.\n";
// The last line of every file; what a file holds after it, or a file without it, is damage.
constexpr char kFooter[] = "; end of the settings";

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
// private to the user, as the XDG base directory rules ask. Why not, as a phrase that follows
// the file's name, or "" when the folders are there.
std::string makeFoldersFor(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::string("cannot be written (") + std::strerror(errno) + ")";
    }
  }
  struct stat status {};
  const std::string last = path.substr(0, path.rfind('/'));
  if (stat(last.c_str(), &status) != 0) {
    return std::string("cannot be written (") + std::strerror(errno) + ")";
  }
  return S_ISDIR(status.st_mode) ? std::string() : "cannot be written (Not a directory)";
}

// Where a save keeps a copy of a damaged file: the first of file.damaged, file.damaged.2, ...
// that is free, so an earlier copy is never replaced.
std::string keptName(const std::string& file) {
  const std::string base = file + ".damaged";
  std::string name = base;
  struct stat status {};
  for (int n = 2; lstat(name.c_str(), &status) == 0; ++n) name = base + "." + std::to_string(n);
  return name;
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
  // hand-edited file changes only what it names validly. Returns what is damaged, as a phrase
  // that follows the file's name, or "" for a whole file: the first line that is no key,
  // value or comment, or the closing line missing.
  std::string read(const std::string& text) {
    std::vector<std::string> lines;
    split(text, "\n", lines);
    // The line end of the closing line leaves an empty last piece.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    Node* current = this;
    std::string damage;
    bool closed = false;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
      std::string& line = lines[number - 1];
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t at = skipBlanks(line, 0);
      // Blank lines after the closing line lose nothing; anything else would be lost.
      if (at != line.size()) closed = line == kFooter;
      bool valid = true;
      if (at == line.size() || line[at] == ';' || line[at] == '#') {
        // A blank or comment line.
      } else if (line[at] == '[') {
        current = section(line, at);
        valid = current != nullptr;
      } else {
        std::string valueName;
        std::string value;
        valid = current != nullptr && parseValueLine(line, at, valueName, value);
        if (valid) current->setValue(valueName, value);
      }
      if (!valid && damage.empty()) {
        damage = "is damaged (line " + std::to_string(number) + " is no key, value or comment)";
      }
    }
    if (damage.empty() && !closed) damage = "is damaged (it ends before its closing line)";
    return damage;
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
  // The text of a damaged file, of which a save keeps a copy before replacing it.
  std::string damagedText;
  bool damaged = false;

  // Reads the file into the tree, if there is one: false, with note.problem set, when there is
  // a file that cannot be read; note tells of damage too.
  bool read(bool& found, VekRegistryNote& note) {
    std::string text;
    std::string problem;
    found = readRegularFile(file, settingsFileLimit, text, problem);
    if (!found) {
      if (problem == "does not exist") return true;
      note.problem = problem;
      return false;
    }
    note.problem = root.read(text);
    damaged = note.damaged = !note.problem.empty();
    if (damaged) {
      note.keptAs = keptName(file);
      damagedText = std::move(text);
    }
    return true;
  }
};

VekRegistryKey VekRegistryKey::create(const std::string& keyPath, VekRegistryNote& note) {
  note = VekRegistryNote();
  const std::string file = fileOf(keyPath);
  note.file = file.empty() ? keyPath : file;
  if (file.empty()) {
    note.problem = "cannot be written (it has no place in the configuration folder)";
    return VekRegistryKey();
  }
  note.problem = makeFoldersFor(file);
  if (!note.problem.empty()) return VekRegistryKey();
  auto hive = std::make_shared<Hive>();
  hive->file = file;
  bool found = false;
  // A file that exists but cannot be read is not replaced: that would drop what it holds.
  if (!hive->read(found, note)) return VekRegistryKey();
  Node* root = &hive->root;
  return VekRegistryKey(std::move(hive), root, true, true);
}

VekRegistryKey VekRegistryKey::open(const std::string& keyPath, VekRegistryNote& note) {
  note = VekRegistryNote();
  const std::string file = fileOf(keyPath);
  note.file = file.empty() ? keyPath : file;
  if (file.empty()) return VekRegistryKey();
  auto hive = std::make_shared<Hive>();
  hive->file = file;
  bool found = false;
  if (!hive->read(found, note) || !found) return VekRegistryKey();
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
  VekRegistryNote note;
  return close(note);
}

bool VekRegistryKey::close(VekRegistryNote& note) {
  bool written = true;
  if (node_ != nullptr && ownsHive_) {
    std::string problem;
    if (hive_->damaged) {
      const std::string kept = keptName(hive_->file);
      if (!writeFileAtomically(kept, hive_->damagedText, problem)) {
        note.problem = "is damaged, and its copy " + kept + " " + problem;
        written = false;
      } else {
        note.keptAs = kept;
      }
    }
    if (written) {
      std::string text = kHeader;
      hive_->root.write(text, std::string());
      text += std::string("\n") + kFooter + "\n";
      written = writeFileAtomically(hive_->file, text, problem);
      if (!written) note.problem = problem;
    }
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
