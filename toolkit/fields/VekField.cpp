// Base of the settings fields: a named value that turns into text and back.
#include "toolkit/fields/VekField.h"

#include <ostream>
#include <utility>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/QuotedText.h"
#include "toolkit/fields/VekRegistryKey.h"

VekField::VekField(std::string fieldName) : name(std::move(fieldName)) {}

VekField::~VekField() = default;

std::string VekField::text() const {
  return std::string();
}

std::string VekField::displayText() const {
  return text();
}

bool VekField::setText(const std::string&) {
  return false;
}

bool VekField::reset() {
  return false;
}

bool VekField::isDefault() const {
  return false;
}

bool VekField::write(std::ostream& out, const std::string& prefix) const {
  std::string line = prefix.empty() ? name : prefix + "." + name;
  line += ": ";
  if (line.size() < writeColumn) line.append(writeColumn - line.size(), ' ');
  const std::string value = text();
  if (valueNeedsQuotes(value)) {
    appendQuoted(line, value);
  } else {
    line += value;
  }
  line += '\n';
  writeString(out, line);
  return true;
}

bool VekField::writeRegistry(VekRegistryKey& key) const {
  return !name.empty() && key.setValue(name, text());
}

bool VekField::readRegistry(const VekRegistryKey& key) {
  std::string value;
  if (name.empty() || !key.queryValue(name, value)) return false;
  // A value setText rejects (an enum name that no longer exists) leaves the field as it was.
  setText(value);
  return true;
}
