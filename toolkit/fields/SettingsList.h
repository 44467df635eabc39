// The list of every setting of a tree with its type and default, as "--settings" prints it.
#ifndef TARNEL_TOOLKIT_FIELDS_SETTINGSLIST_H
#define TARNEL_TOOLKIT_FIELDS_SETTINGSLIST_H

#include <iosfwd>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekField.h"

// One line per setting below root, in tree order: "path:default" as -set takes it, padded
// to a column, then the kind ("bool", "int", "float", "double", "text") or, for an enum,
// "one of" and its values separated by commas. The defaults are the values the fields
// were made with.
void writeSettingsList(const ReferenceCountPtr<VekField>& root, std::ostream& out);

#endif
