// Keyboard browser and editor of a settings tree, producing the text listing that shows it.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKFIELDEDITOR_H
#define TARNEL_TOOLKIT_FIELDS_VEKFIELDEDITOR_H

#include <string>
#include <utility>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekField.h"

class VekFields;

// Keeps a position in the tree (the group shown and the child selected in it), moves it with
// the arrow keys and changes the selected field with ordinary keys. It changes the bound
// variables directly and neither saves nor redraws: the caller shows listing() while a group
// is shown, hands keys here before its own handling, and redraws when a key was handled.
class VekFieldEditor {
 public:
  // A closed editor over the tree below root, which must be a group to be opened.
  explicit VekFieldEditor(ReferenceCountPtr<VekField> root);

  // GLUT special keys. Right opens the editor at the root's first child, or enters the
  // selected group; left leaves a group, or closes the editor at the root; up and down move
  // the selection, wrapping at the ends. True when the key was handled.
  bool specialKey(int key);
  // Ordinary keys: escape (27) closes the editor from any depth; other keys change the
  // selected field by its kind. True when the key was handled.
  bool key(unsigned char c);

  // The path of the group shown, a blank line and one line per child, the selected one marked
  // "->"; empty while the editor is closed.
  std::string listing() const;

  // Whether a group is shown: the editor was opened with the right arrow and not yet closed.
  bool open() const { return group_ != nullptr; }
  // The selected child's position in the group shown.
  int index() const { return index_; }
  // The group shown; null while the editor is closed.
  const VekFields* group() const { return group_; }

 private:
  VekField* selected() const;
  void close();

  ReferenceCountPtr<VekField> root_;
  int index_ = 0;
  VekFields* group_ = nullptr;
  // The groups above group_ with the index selected in each, outermost first.
  std::vector<std::pair<VekFields*, int>> stack_;
};

#endif
