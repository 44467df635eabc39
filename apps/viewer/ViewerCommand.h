// One command of the viewer as a row of a table, and what is made from such a table: the key
// lookup, the command menus, the help's key lines and the README's key table.
#ifndef TARNEL_APPS_VIEWER_VIEWERCOMMAND_H
#define TARNEL_APPS_VIEWER_VIEWERCOMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "apps/viewer/ViewerMenu.h"

class CsgViewer;

// What the viewer does once a command has run.
enum class AfterCommand {
  // The picture may have changed: draw the frame again and start the statistics over.
  redraw,
  // The command sees to the frame itself, or changes nothing that is drawn.
  nothing
};

// The help's key lines come in sections, a blank line between them.
enum class HelpSection { keys, functionKeys, window };

// One command: the keys that run it, its menu entry, its help line and what it does. The key
// handlers, the menus, the help and the README's key table are all made from one table of
// them. Rows are written as command(menu, label, action) followed by the setters below.
struct ViewerCommand {
  // The sub-menus that list it, labels joined by "/" ("Options/Display"), "" for the top
  // level, or null for a command without a menu entry.
  const char* menu = nullptr;
  // What the user reads: the menu entry, the README's action, and the toggles' report.
  std::string label;
  // key is the key pressed, 0 from the menu. Empty for the examiner's own keys, which the
  // viewer hands on to the examiner.
  std::function<void(CsgViewer& viewer, unsigned char key)> action;
  // The ordinary keys that run it, and the GLUT special key (F9, Home, ...) or 0. A key
  // belongs to one row only.
  std::string keys;
  int specialKey = 0;
  AfterCommand after = AfterCommand::redraw;
  // The help line's text; rows with the same text share one line. Empty for no line.
  std::string help;
  // How the help writes the keys where a list of them would not do ("1,2,3.."); empty to
  // list them.
  std::string helpKeys;
  HelpSection section = HelpSection::keys;

  ViewerCommand& withKeys(const std::string& k) {
    keys = k;
    return *this;
  }
  ViewerCommand& withSpecialKey(int key) {
    specialKey = key;
    section = HelpSection::functionKeys;
    return *this;
  }
  ViewerCommand& withHelp(const std::string& text, const std::string& shownKeys = "") {
    help = text;
    helpKeys = shownKeys;
    return *this;
  }
  ViewerCommand& inSection(HelpSection s) {
    section = s;
    return *this;
  }
  ViewerCommand& afterwards(AfterCommand a) {
    after = a;
    return *this;
  }
};

ViewerCommand command(const char* menu, const std::string& label,
                      std::function<void(CsgViewer&, unsigned char)> action);
// A row of the examiner's own keys: the viewer hands them on.
ViewerCommand examinerCommand(const std::string& label, const std::string& keys);

// The row a key runs, or null; key 0 runs none.
const ViewerCommand* commandForKey(const std::vector<ViewerCommand>& table, unsigned char key);
const ViewerCommand* commandForSpecialKey(const std::vector<ViewerCommand>& table, int key);

// The menu of the rows with a menu entry, in table order; a row's value is
// menuValue(MenuKind::command, its index).
MenuNode commandMenu(const std::vector<ViewerCommand>& table);

// The keys of the examiner's rows.
std::string examinerKeys(const std::vector<ViewerCommand>& table);

// A key as the help and README name it: the character, "space", "Tab", "Esc", or the
// special key's name ("F9", "Home").
std::string keyName(unsigned char key);
std::string specialKeyName(int key);

// The help's key lines, each "<keys>" padded to 24 characters and the help text, one
// section after another with an empty line between.
std::vector<std::string> helpKeyLines(const std::vector<ViewerCommand>& table);

// The README's key table in Markdown: a header and one row per help line or per row with keys
// and no help line, in table order.
std::string readmeKeyTable(const std::vector<ViewerCommand>& table);

// Removes from pending and returns the keys of one frame: everything up to and
// including the first ".", or all of it when there is no ".".
std::string takeKeyBatch(std::string& pending);

#endif
