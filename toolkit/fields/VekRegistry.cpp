// Saving a settings tree to the per-user settings store and loading it back.
#include "toolkit/fields/VekRegistry.h"

#include <cassert>

#include "toolkit/fields/VekField.h"

// Saves and loads a settings tree through one key path: the root's writeRegistry or readRegistry
// moves the values, while opening and closing the key does the file work.
bool saveRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath,
                  VekRegistryNote& note) {
  assert(root && "saveRegistry: empty root");
  VekRegistryKey key = VekRegistryKey::create(keyPath, note);
  if (!key) return false;
  root->writeRegistry(key);
  // The file is written here; leaving this to the destructor would lose the result and the note.
  return key.close(note);
}

bool saveRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath) {
  VekRegistryNote note;
  return saveRegistry(root, keyPath, note);
}

bool loadRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath,
                  VekRegistryNote& note) {
  assert(root && "loadRegistry: empty root");
  VekRegistryKey key = VekRegistryKey::open(keyPath, note);
  if (!key) return false;
  // The result is not used: a group whose sub-key is absent stays unchanged, yet the load returns
  // true.
  root->readRegistry(key);
  key.close();
  return true;
}

bool loadRegistry(const ReferenceCountPtr<VekField>& root, const std::string& keyPath) {
  VekRegistryNote note;
  return loadRegistry(root, keyPath, note);
}
