// Per-user settings store of nested keys holding string values: this toolkit's stand-in for
// the current user's part of the Windows registry, kept as text files.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKREGISTRYKEY_H
#define TARNEL_TOOLKIT_FIELDS_VEKREGISTRYKEY_H

#include <cstddef>
#include <memory>
#include <string>

// What the store's file showed when a key path was opened or saved, for the user's messages.
struct VekRegistryNote {
  // The file that keeps the key path; the key path itself when it has none (a name is refused,
  // or no configuration folder is known).
  std::string file;
  // Why the file could not be read or written, as a phrase that follows its name ("is a
  // directory", "is read-only", "cannot be written (Permission denied)"), or why it is no whole
  // store ("is damaged (line 3 is no key, value or comment)"); empty when all went well.
  std::string problem;
  // The file was read, but is damaged: what it names validly was read, and the next save keeps
  // a copy of it as keptAs before replacing it.
  bool damaged = false;
  std::string keptAs;
};

// An open key of the store. A key path opened from the user's root, names joined by "\" such
// as "Software\Tarnel", is kept with every key below it in one text file, named after the path
// under the folder "tarnel" of the user's configuration folder:
// $XDG_CONFIG_HOME/tarnel/Software/Tarnel.keys, with ~/.config when XDG_CONFIG_HOME is unset,
// empty or relative. The file is read when the key path is opened and, for a key path created
// for writing, written back whole when it is closed, so a failed save leaves the old file.
// Only a regular file of at most 16 MB is read. A file that does not end with the closing line
// every save writes, or holds a line that is no key, value or comment, is damaged: a save keeps
// a copy of it as <file>.damaged (.damaged.2 and on when that is taken) before replacing it.
// A key that failed to open is invalid: every operation on it fails.
class VekRegistryKey {
 public:
  // Opens the key path for writing, creating it and its folders when missing; values already
  // stored stay unless they are set again. Invalid when a name is refused, a folder cannot be
  // made, or an existing file cannot be read; note tells which, and whether the file is damaged.
  static VekRegistryKey create(const std::string& keyPath, VekRegistryNote& note);
  // Opens the key path for reading; invalid when a name is refused, nothing was stored, or the
  // file cannot be read. note tells why the file could not be read, or that it is damaged; it
  // tells nothing when there is no file.
  static VekRegistryKey open(const std::string& keyPath, VekRegistryNote& note);

  // An invalid key.
  VekRegistryKey();
  VekRegistryKey(VekRegistryKey&& other) noexcept;
  VekRegistryKey& operator=(VekRegistryKey&& other) noexcept;
  VekRegistryKey(const VekRegistryKey&) = delete;
  VekRegistryKey& operator=(const VekRegistryKey&) = delete;
  // Closes the key, ignoring the result.
  ~VekRegistryKey();

  explicit operator bool() const { return node_ != nullptr; }

  // The sub-key called name, made when missing; invalid unless this key was opened for writing
  // and the name is accepted. It is saved with the key path it belongs to.
  VekRegistryKey createKey(const std::string& keyName);
  // The existing sub-key called name, for reading; invalid when there is none.
  VekRegistryKey openKey(const std::string& keyName) const;

  // Stores the value under the name, replacing any value of that name. False unless this key
  // was opened for writing and the name is accepted. Values may hold any bytes.
  bool setValue(const std::string& valueName, const std::string& value);
  // The value stored under the name, whatever its length; false, value untouched, when there
  // is none.
  bool queryValue(const std::string& valueName, std::string& value) const;

  // Ends the use of the key; the key is invalid afterwards. A key path opened with create()
  // writes its file now, after keeping a copy of a damaged one: false when either fails, the
  // file then holding what it held before, and note.problem saying why.
  bool close(VekRegistryNote& note);
  bool close();

  // Whether the store takes the name for a key or a value: not empty, not "." or "..", and free
  // of "/", "\" and control characters, so no name can lead out of the store's folder.
  static bool validName(const std::string& name);

 private:
  struct Node;
  struct Hive;

  VekRegistryKey(std::shared_ptr<Hive> hive, Node* node, bool writable, bool ownsHive);

  std::shared_ptr<Hive> hive_;
  Node* node_ = nullptr;
  bool writable_ = false;
  // Set on the key that create() returned: closing it writes the file.
  bool ownsHive_ = false;
};

#endif
