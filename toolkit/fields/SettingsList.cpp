// The settings list: a walk over the field tree printing each field's path, default and kind.
#include "toolkit/fields/SettingsList.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "toolkit/fields/VekFields.h"

namespace {

// Column where the kind starts; longer settings push it further right.
constexpr std::size_t kKindColumn = 56;

using Fields = VekFields;

std::string decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// The default as settings text, and the kind.
void describe(const VekField& field, std::string& value, std::string& kind) {
  if (const auto* b = dynamic_cast<const Fields::VekFieldBool*>(&field)) {
    value = b->defaultValue ? "true" : "false";
    kind = "bool";
  } else if (const auto* i = dynamic_cast<const Fields::VekFieldInt*>(&field)) {
    value = std::to_string(i->defaultValue);
    kind = "int";
  } else if (const auto* f = dynamic_cast<const Fields::VekFieldFloat*>(&field)) {
    value = decimal(static_cast<double>(f->defaultValue));
    kind = "float";
  } else if (const auto* d = dynamic_cast<const Fields::VekFieldDouble*>(&field)) {
    value = decimal(d->defaultValue);
    kind = "double";
  } else if (const auto* s = dynamic_cast<const Fields::VekFieldString*>(&field)) {
    value = s->defaultValue;
    kind = "text";
  } else if (const auto* e = dynamic_cast<const Fields::VekFieldEnum*>(&field)) {
    const int index = e->defaultValue;
    value = index >= 0 && static_cast<std::size_t>(index) < e->names.size()
                ? e->names[static_cast<std::size_t>(index)]
                : std::string();
    // Names may hold blanks ("Frame Rate"), so they are separated by commas.
    kind = "one of ";
    for (std::size_t n = 0; n < e->names.size(); ++n) kind += (n > 0 ? ", " : "") + e->names[n];
  } else {
    value = field.text();
    kind = "text";
  }
}

void writeList(const VekField& field, const std::string& prefix, std::ostream& out) {
  const std::string path = prefix.empty() ? field.name : prefix + "." + field.name;
  if (const auto* group = dynamic_cast<const VekFields*>(&field)) {
    for (const ReferenceCountPtr<VekField>& child : group->children) {
      writeList(*child, path, out);
    }
    return;
  }
  std::string value, kind;
  describe(field, value, kind);
  std::string line = path + ":" + value;
  line.resize(std::max(line.size() + 1, kKindColumn), ' ');
  out << line << kind << '\n';
}

}  // namespace

void writeSettingsList(const ReferenceCountPtr<VekField>& root, std::ostream& out) {
  if (!root.empty()) writeList(*root, "", out);
}
