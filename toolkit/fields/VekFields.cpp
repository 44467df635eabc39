// Settings group: a named tree of fields, the field kinds, and the operations on a tree's root.
#include "toolkit/fields/VekFields.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>

#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekLight.h"
#include "toolkit/color/VekMaterial.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/data/RegularFile.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/AtomicFile.h"
#include "toolkit/fields/QuotedText.h"
#include "toolkit/fields/VekRegistryKey.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/math/VekOrtho.h"

namespace {

// The double atof reads, rounded to float as assigning it would round it (which can differ
// from rounding the text straight to float). Beyond the float range that conversion is
// undefined, and strtof's infinity or largest float takes its place.
float parseFloat(const std::string& text) {
  const double parsed = toDouble(text);
  // A NaN fails this comparison too and goes to strtof, as does "1e39", which lies above the
  // largest float (about 3.4e38) and becomes infinity.
  if (std::fabs(parsed) <= std::numeric_limits<float>::max()) return static_cast<float>(parsed);
  return std::strtof(text.c_str(), nullptr);
}

// The double whose bytes, lowest address first, are the hexadecimal pairs after position at
// (where "0x" starts). Characters that are not hexadecimal digits count as 0, and so do the
// positions past the end of a text that holds fewer than sixteen digits: the missing low
// digits, and then whole missing bytes, are zero.
double doubleFromHexImage(const std::string& text, std::size_t at) {
  const auto digit = [&text](std::size_t i) { return i < text.size() ? text[i] : '0'; };
  unsigned char bytes[sizeof(double)];
  std::size_t i = at + 2;
  for (unsigned char& byte : bytes) {
    // Two digits make one byte: "0x000000000000f03f" gives six zero bytes, then f0 and 3f, which
    // is 1.0 where doubles are stored lowest byte first. The text thus carries over only between
    // machines of the same byte order.
    byte = hexByte(digit(i), digit(i + 1));
    i += 2;
  }
  double value = 0.0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

VekFields::VekFieldBool::VekFieldBool(bool& variable, std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)) {}

std::string VekFields::VekFieldBool::text() const {
  return value ? "true" : "false";
}

bool VekFields::VekFieldBool::setText(const std::string& input) {
  // Just these four texts, compared exactly, give false; any other gives true, "False" and "off"
  // included. Nothing is refused, so a caller that wants to report a wrong word must check it
  // beforehand, as readSettingsText does through refusal.
  value = !(input.empty() || input == "0" || input == "no" || input == "false");
  return true;
}

VekFields::VekFieldInt::VekFieldInt(int& variable, std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)) {}

std::string VekFields::VekFieldInt::text() const {
  return std::to_string(value);
}

bool VekFields::VekFieldInt::setText(const std::string& input) {
  value = toInt(input);
  return true;
}

VekFields::VekFieldFloat::VekFieldFloat(float& variable, float increment, std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)), step(increment) {}

std::string VekFields::VekFieldFloat::text() const {
  std::string result;
  // The bytes follow behind a tab and "#", so reading a plain number stops at the tab and
  // onlyCommentAfter accepts the rest.
  stringPrintf(result, "%8.6f\t# %s ", static_cast<double>(value), hexImage(value).c_str());
  return result;
}

std::string VekFields::VekFieldFloat::displayText() const {
  std::string result;
  stringPrintf(result, "%8.6f", static_cast<double>(value));
  return result;
}

bool VekFields::VekFieldFloat::setText(const std::string& input) {
  // Only the decimal number counts; unlike in VekFieldDouble, the bytes behind the "#" are not
  // read.
  value = parseFloat(input);
  return true;
}

VekFields::VekFieldDouble::VekFieldDouble(double& variable, double increment, std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)), step(increment) {}

std::string VekFields::VekFieldDouble::text() const {
  std::string result;
  stringPrintf(result, "%8.6f\t# %s ", value, hexImage(value).c_str());
  return result;
}

std::string VekFields::VekFieldDouble::displayText() const {
  std::string result;
  stringPrintf(result, "%8.6f", value);
  return result;
}

bool VekFields::VekFieldDouble::setText(const std::string& input) {
  // Short texts are plain numbers even when they hold "0x"; a full written value is 30
  // characters, its bytes 18 of them.
  const std::size_t at = input.size() >= 18 ? input.find("0x") : std::string::npos;
  // The bytes win over the decimals in front of them: 1e-9 is written as "0.000000" yet comes back
  // exactly. Changing just the decimals of a written line therefore leaves the value as its bytes
  // say.
  value = at != std::string::npos ? doubleFromHexImage(input, at) : toDouble(input);
  return true;
}

VekFields::VekFieldString::VekFieldString(std::string& variable, std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)) {}

std::string VekFields::VekFieldString::text() const {
  return value;
}

bool VekFields::VekFieldString::setText(const std::string& input) {
  value = input;
  return true;
}

VekFields::VekFieldEnum::VekFieldEnum(int& variable, int count, const char* const* table,
                                      std::string fieldName)
    : VekFieldValue(variable, std::move(fieldName)) {
  assert(count >= 0 && (count == 0 || table != nullptr) && "VekFieldEnum: bad name table");
  for (int i = 0; i < count; ++i) {
    assert(table[i] != nullptr && "VekFieldEnum: null name");
    // Names are copied, so the table need not outlive the field, though the variable must. The
    // variable holds the position of a name, so the order of the table fixes what each number
    // means.
    names.emplace_back(table[i]);
  }
}

std::string VekFields::VekFieldEnum::text() const {
  // The program may put a number without a name into its variable, such as -1; the text is then
  // empty.
  if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return std::string();
  return names[static_cast<std::size_t>(value)];
}

bool VekFields::VekFieldEnum::setText(const std::string& input) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first of two equal names wins, and without a match the variable keeps its value.
    if (names[i] == input) {
      value = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

VekFields::VekFields(std::string groupName) : VekField(std::move(groupName)) {
  children.reserve(5);
}

bool VekFields::reset() {
  bool all = true;
  for (const ReferenceCountPtr<VekField>& child : children) {
    // The call stands before && so that it runs even after a child has failed; the other way
    // round, the first false would keep the rest from being reset. A single VekFieldFunc, which
    // has the base's reset, makes the whole group return false.
    all = child->reset() && all;
  }
  return all;
}

bool VekFields::write(std::ostream& out, const std::string& prefix) const {
  const std::string path = prefix.empty() ? name : prefix + "." + name;
  bool all = true;
  for (const ReferenceCountPtr<VekField>& child : children) {
    // A group has no line of its own and hands its path down as the prefix: a field "size" in the
    // group "view" below the root "app" is written as "app.view.size". As in reset, the call
    // precedes && so that no later child is left out.
    all = child->write(out, path) && all;
  }
  return all;
}

bool VekFields::writeRegistry(VekRegistryKey& key) const {
  if (name.empty()) return false;
  VekRegistryKey group = key.createKey(name);
  if (!group) return false;
  // A nested group makes a further key below this one. The children's results are dropped, so true
  // means that the group's key was opened for writing, not that each value was stored.
  for (const ReferenceCountPtr<VekField>& child : children) child->writeRegistry(group);
  return true;
}

bool VekFields::readRegistry(const VekRegistryKey& key) {
  if (name.empty()) return false;
  const VekRegistryKey group = key.openKey(name);
  if (!group) return false;
  // A child without a stored value keeps its present one, and the group still returns true.
  for (const ReferenceCountPtr<VekField>& child : children) child->readRegistry(group);
  return true;
}

void VekFields::addBool(bool& variable, const std::string& fieldName) {
  add(new VekFieldBool(variable, fieldName));
}

void VekFields::addInt(int& variable, const std::string& fieldName) {
  add(new VekFieldInt(variable, fieldName));
}

void VekFields::addFloat(float& variable, const std::string& fieldName) {
  add(new VekFieldFloat(variable, 0.1f, fieldName));
}

void VekFields::addDouble(double& variable, const std::string& fieldName) {
  addDouble(variable, 0.1, fieldName);
}

void VekFields::addDouble(double& variable, double step, const std::string& fieldName) {
  add(new VekFieldDouble(variable, step, fieldName));
}

void VekFields::addString(std::string& variable, const std::string& fieldName) {
  add(new VekFieldString(variable, fieldName));
}

void VekFields::addEnum(int& variable, int count, const char* const* names,
                        const std::string& fieldName) {
  add(new VekFieldEnum(variable, count, names, fieldName));
}

void VekFields::addVector(Vector& variable, const std::string& fieldName) {
  // The parts become separate double fields bound to the variable's own members, so the variable
  // must stay in place while the tree is in use. For the name "eye" the paths end in eye.x, eye.y
  // and eye.z.
  VekFields& group = addGroup(fieldName);
  group.addDouble(variable.x, 1.0, "x");
  group.addDouble(variable.y, 1.0, "y");
  group.addDouble(variable.z, 1.0, "z");
}

void VekFields::addMatrix(Matrix& variable, const std::string& fieldName) {
  VekFields& group = addGroup(fieldName);
  for (int i = 0; i < 16; ++i) {
    std::string element;
    // Names run from "00" to "15", so a path must say "03"; "3" is not found.
    stringPrintf(element, "%02d", i);
    group.addDouble(variable[i], 1.0, element);
  }
}

void VekFields::addColor(VekColor& variable, const std::string& fieldName) {
  VekFields& group = addGroup(fieldName);
  // Twenty editor steps of 0.05 span 0 to 1, but neither the field nor the editor holds the value
  // in that range.
  group.addDouble(variable.red(), 0.05, "red");
  group.addDouble(variable.green(), 0.05, "green");
  group.addDouble(variable.blue(), 0.05, "blue");
  group.addDouble(variable.alpha(), 0.05, "alpha");
}

void VekFields::addLight(VekLight& variable, const std::string& fieldName) {
  VekFields& group = addGroup(fieldName);
  // The order of these calls is the order of the written lines, and the names are parts of the
  // paths in saved settings: after a rename, readText finds no field for lines saved before.
  group.addBool(variable.enabled, "enabled");
  group.addColor(variable.ambient, "ambient");
  group.addColor(variable.diffuse, "diffuse");
  group.addColor(variable.specular, "specular");
  group.addVector(variable.position, "position");
  group.addVector(variable.spotDirection, "spotDirection");
  group.addFloat(variable.spotExponent, "spotExponent");
  group.addFloat(variable.spotCutoff, "spotCutoff");
  VekFields& attenuation = group.addGroup("attenuation");
  attenuation.addFloat(variable.constant, "constant");
  attenuation.addFloat(variable.linear, "linear");
  attenuation.addFloat(variable.quadratic, "quadratic");
}

void VekFields::addMaterial(VekMaterial& variable, const std::string& fieldName) {
  VekFields& group = addGroup(fieldName);
  group.addColor(variable.ambient, "ambient");
  group.addColor(variable.diffuse, "diffuse");
  group.addColor(variable.specular, "specular");
  group.addColor(variable.emission, "emission");
  group.addFloat(variable.shininess, "shininess");
}

void VekFields::addOrtho(VekOrtho& variable, const std::string& fieldName) {
  VekFields& group = addGroup(fieldName);
  group.addDouble(variable.left, "x");
  group.addDouble(variable.right, "y");
  group.addDouble(variable.bottom, "width");
  group.addDouble(variable.top, "height");
  group.addDouble(variable.zNear, "zNear");
  group.addDouble(variable.zFar, "zFar");
}

void VekFields::add(const ReferenceCountPtr<VekField>& field) {
  assert(field && "VekFields::add: empty field");
  // The assert vanishes under NDEBUG, so the test is repeated to keep empty pointers out of
  // children, whose elements the loops dereference unchecked.
  if (field) children.push_back(field);
}

void VekFields::add(const ReferenceCountPtr<VekField>& field, const std::string& fieldName) {
  // Only a group takes the new name; any other field keeps the one it was made with.
  if (auto* group = dynamic_cast<VekFields*>(field.get())) group->name = fieldName;
  add(field);
}

void VekFields::add(VekField* field) {
  add(ReferenceCountPtr<VekField>(field));
}

VekFields& VekFields::addGroup(const std::string& groupName) {
  auto* group = new VekFields(groupName);
  add(group);
  // children now holds the group, so the reference stays good as long as the tree keeps it; later
  // additions may move the counted pointers but not the group itself.
  return *group;
}

ReferenceCountPtr<VekField> find(const ReferenceCountPtr<VekField>& root, const std::string& path) {
  if (path.empty()) return root;
  std::vector<std::string> parts;
  split(path, ".", parts);
  const auto* group = dynamic_cast<const VekFields*>(root.get());
  // A path starts with the root's own name, and that name alone finds nothing: with the root
  // "app", "app.size" can match, while "app" and "size" cannot.
  if (group == nullptr || group->name != parts.front() || parts.size() == 1) {
    return ReferenceCountPtr<VekField>();
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const ReferenceCountPtr<VekField>* match = nullptr;
    for (const ReferenceCountPtr<VekField>& child : group->children) {
      if (child->name == parts[i]) {
        match = &child;
        // The first child of that name is final; a later one with the same name is not tried, even
        // if the rest of the path exists only there.
        break;
      }
    }
    if (match == nullptr) break;
    // Tested before the cast, so the last part may name any kind of field, while each part before
    // it must name a group.
    if (i + 1 == parts.size()) return *match;
    group = dynamic_cast<const VekFields*>(match->get());
    if (group == nullptr) break;
  }
  return ReferenceCountPtr<VekField>();
}

bool setValue(const ReferenceCountPtr<VekField>& root, const std::string& path,
              const std::string& value) {
  const ReferenceCountPtr<VekField> field = find(root, path);
  return field && field->setText(value);
}

bool readText(const ReferenceCountPtr<VekField>& root, const std::string& text) {
  std::vector<std::string> lines;
  split(text, "\n", lines);
  bool allUsed = true;
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(':');
    const std::size_t comment = std::min(line.find('#'), line.find("//"));
    // A "#" or "//" ahead of the colon, as in "# size: 5", makes the line a comment, which counts
    // as unused and turns the result false. Behind the colon the mark stays in the value, where
    // VekFieldDouble needs it to find its bytes.
    if (colon == std::string::npos || comment < colon) {
      allUsed = false;
      continue;
    }
    const std::size_t start = line.find_first_not_of(" \t", colon + 1);
    // The result is not looked at: an unknown path or a refused value leaves allUsed true, which
    // tells only whether each line had the form of a setting.
    setValue(root, line.substr(0, colon),
             start == std::string::npos ? std::string() : unquotedValue(line.substr(start)));
  }
  return allUsed;
}

namespace {

// Whether only blanks, or blanks and a "#" comment, follow position at: the rest a written
// number line carries after its number.
bool onlyCommentAfter(const std::string& text, std::size_t at) {
  const std::size_t next = text.find_first_not_of(" \t", at);
  return next == std::string::npos || text[next] == '#';
}

bool isWholeNumber(const std::string& text) {
  // strtol reports overflow through errno but does not clear it, so an older error would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The int limits matter where long is wider: 3000000000 fits a 64-bit long without an error, but
  // not a 32-bit int. "12 # rows" passes, while "12px" and a text without digits do not.
  return end != text.c_str() && errno == 0 && value >= std::numeric_limits<int>::min() &&
         value <= std::numeric_limits<int>::max() &&
         onlyCommentAfter(text, static_cast<std::size_t>(end - text.c_str()));
}

bool isNumber(const std::string& text) {
  char* end = nullptr;
  // Only the place where the number ends is used, not its size, so "1e999" passes.
  std::strtod(text.c_str(), &end);
  return end != text.c_str() &&
         onlyCommentAfter(text, static_cast<std::size_t>(end - text.c_str()));
}

// Why the field does not take the value, as the end of a message; empty when it takes it.
std::string refusal(VekField& field, const std::string& value) {
  if (dynamic_cast<VekFields*>(&field) != nullptr) return "is a group of settings, not one setting";
  const std::string notValue = ", not \"" + printableText(value) + "\"";
  if (dynamic_cast<VekFields::VekFieldInt*>(&field) != nullptr) {
    return isWholeNumber(value) ? "" : "takes a whole number" + notValue;
  }
  if (dynamic_cast<VekFields::VekFieldFloat*>(&field) != nullptr ||
      dynamic_cast<VekFields::VekFieldDouble*>(&field) != nullptr) {
    return isNumber(value) ? "" : "takes a number" + notValue;
  }
  if (dynamic_cast<VekFields::VekFieldBool*>(&field) != nullptr) {
    // The empty value reads as false.
    static const char* const words[] = {"1", "0", "true", "false", "yes", "no", ""};
    // Stricter than VekFieldBool::setText, which would take a misspelt word as true.
    for (const char* word : words) {
      if (value == word) return "";
    }
    return "takes 1, 0, true, false, yes or no" + notValue;
  }
  if (const auto* choice = dynamic_cast<VekFields::VekFieldEnum*>(&field)) {
    std::string list;
    for (const std::string& name : choice->names) {
      if (name == value) return "";
      list += (list.empty() ? "" : ", ") + name;
    }
    return "takes one of " + list + notValue;
  }
  // Strings, VekFieldFunc and other kinds pass here, which leaves the decision to their setText.
  return "";
}

}  // namespace

bool readSettingsText(const ReferenceCountPtr<VekField>& root, const std::string& text,
                      std::ostream& err) {
  std::vector<std::string> lines;
  split(text, "\n", lines);
  bool allTaken = true;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const std::string quoted = "Error in -set \"" + printableText(line) + "\": ";
    const std::size_t colon = line.find(':');
    const std::size_t comment = std::min(line.find('#'), line.find("//"));
    if (colon == std::string::npos || comment < colon) {
      err << quoted << "expecting a setting's path, a colon and a value." << std::endl;
      // A bad line is reported and skipped while the others still take effect, so a false result
      // does not mean that nothing changed.
      allTaken = false;
      continue;
    }
    const std::string path = line.substr(0, colon);
    const std::size_t start = line.find_first_not_of(" \t", colon + 1);
    const std::string value = start == std::string::npos ? std::string() : line.substr(start);
    // A line such as ":5" has an empty path, which finds the root; when that is a group, refusal
    // turns it down.
    const ReferenceCountPtr<VekField> field = find(root, path);
    if (!field) {
      // Paths name the root group first, which is easy to leave out.
      const std::string rootPath = root->name + ".";
      err << quoted << "there is no setting " << printableText(path) << ".";
      if (path.compare(0, rootPath.size(), rootPath) != 0) {
        err << " Paths start with \"" << printableText(rootPath) << "\".";
      }
      err << std::endl;
      allTaken = false;
      continue;
    }
    // Must come before setText, since number and bool fields accept any text and would change the
    // variable without a message.
    const std::string why = refusal(*field, value);
    if (!why.empty()) {
      err << quoted << printableText(path) << " " << why << "." << std::endl;
      allTaken = false;
      continue;
    }
    // setText comes first in the &&, so a good line is applied even after an earlier one failed.
    allTaken = field->setText(value) && allTaken;
  }
  return allTaken;
}

bool writeText(const ReferenceCountPtr<VekField>& root, std::ostream& out,
               const std::string& path) {
  const ReferenceCountPtr<VekField> field = find(root, path);
  if (!field) return false;
  const std::size_t dot = path.rfind('.');
  // write adds the field's own name, so the prefix is the path without its last part: "app.view"
  // for "app.view.size". A path without a dot can only be the empty one here, as find gives
  // nothing for a single name, and the root then gets an empty prefix.
  return field->write(out, dot == std::string::npos ? path : path.substr(0, dot));
}

bool readFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName) {
  std::string problem;
  return readFile(root, fileName, problem);
}

bool readFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName,
              std::string& problem) {
  std::string text;
  if (!readRegularFile(fileName, settingsFileLimit, text, problem)) return false;
  // Cleared so that false with an empty problem tells the caller that the file was read but held a
  // line that is no setting.
  problem.clear();
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the "\r" of each "\r\n", so that Windows line ends do not become part of the values; a
    // "\r" elsewhere stays.
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  // writeFile ends its last line with a line end; that ends the line, it starts no empty one.
  if (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return readText(root, lines);
}

bool writeFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName,
               const std::string& path, std::string& problem) {
  // The whole text is built in memory first, so a path that finds nothing ends the call before the
  // file is touched.
  std::ostringstream out;
  if (!writeText(root, out, path)) {
    problem = "cannot be written (there is no setting " + path + ")";
    return false;
  }
  return writeFileAtomically(fileName, out.str(), problem);
}
