// Saving a settings tree to the per-user settings store and loading it back.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKREGISTRY_H
#define TARNEL_TOOLKIT_FIELDS_VEKREGISTRY_H

#include <string>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekRegistryKey.h"

class VekField;

// Writes the tree below the key path: creates the key path, calls writeRegistry of the root
// with it and closes it. False when the key path cannot be created or its file not written;
// the stored settings are then those of before, and note.problem says why.
bool saveRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath,
                  VekRegistryNote& note);
bool saveRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath);

// Reads the tree from the key path: false, and no change, when the key path does not exist or
// its file cannot be read (note.problem then says why); otherwise readRegistry of the root,
// which changes only the fields whose values it finds, and note tells whether the file is
// damaged.
bool loadRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath,
                  VekRegistryNote& note);
bool loadRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath);

#endif
