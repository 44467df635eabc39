// The viewer's command table and menus: keys that belong to one command and leave the
// examiner's alone, menu entries that each reach a handler, menu values that keep their
// meaning whatever the model, and the documented keys that the table must still handle.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ViewerMenu.h"
#include "toolkit/window/GlutWindowExaminer.h"

namespace {

std::string shown(unsigned char key) {
  return key >= 32 && key < 127 ? std::string(1, static_cast<char>(key))
                                : "code " + std::to_string(key);
}

bool isExaminerKey(unsigned char key) {
  return key != 0 && std::strchr(examinerKeys, key) != nullptr;
}

TEST(ViewerCommandsTest, EachKeyRunsOneCommandAndSparesTheExaminer) {
  std::map<unsigned char, std::string> owner;
  for (const ViewerCommand& command : CsgViewer::commands()) {
    SCOPED_TRACE(command.label);
    EXPECT_NE(command.action, nullptr);
    for (const char* k = command.keys; *k != '\0'; ++k) {
      const unsigned char key = static_cast<unsigned char>(*k);
      const auto taken = owner.emplace(key, command.label);
      EXPECT_TRUE(taken.second) << "key " << shown(key) << " also runs " << taken.first->second;
      EXPECT_TRUE(!isExaminerKey(key) || command.overridesExaminer)
          << "key " << shown(key) << " shadows the examiner's";
      EXPECT_EQ(CsgViewer::commandForKey(key), &command);
    }
  }
  EXPECT_EQ(CsgViewer::commandForKey(0), nullptr);
  EXPECT_EQ(CsgViewer::commandForKey('a'), nullptr);
}

// An examiner that counts the view changes its keys make; it needs no GLUT window.
class CountingExaminer : public GlutWindowExaminer {
 public:
  CountingExaminer() : GlutWindowExaminer("", 64, 64, 0, 0, GLUT_RGB) {}
  void viewChanged(const Matrix&, const Matrix&) override { ++changes; }
  int changes = 0;
};

std::set<unsigned char> keySet(const std::string& keys) {
  return std::set<unsigned char>(keys.begin(), keys.end());
}

// The list the table is checked against is the examiner's own: exactly the keys that
// change its view, and the window's full screen (Tab) and close (Esc, q, Q) keys, which
// need a GLUT window to show.
TEST(ViewerCommandsTest, ExaminerKeysAreTheExaminers) {
  std::string keys = "\t\x1bqQ";
  CountingExaminer examiner;
  for (int key = 1; key < 256; ++key) {
    const int before = examiner.changes;
    examiner.onKeyboard(static_cast<unsigned char>(key), 0, 0);
    if (examiner.changes != before) keys += static_cast<char>(key);
  }
  EXPECT_EQ(keySet(keys), keySet(examinerKeys));
}

// Every entry with its path, in menu order.
void entries(const MenuNode& menu, const std::string& path,
             std::vector<std::pair<std::string, const MenuNode*>>& found) {
  for (const MenuNode& item : menu.items) {
    if (item.items.empty()) {
      found.emplace_back(path + item.label, &item);
    } else {
      entries(item, path + item.label + "/", found);
    }
  }
}

TEST(ViewerCommandsTest, EveryMenuEntryReachesItsHandler) {
  const std::vector<ViewerCommand>& commands = CsgViewer::commands();
  ASSERT_LT(commands.size(), static_cast<std::size_t>(menuRangeSize));
  std::vector<std::pair<std::string, const MenuNode*>> found;
  const MenuNode menu = CsgViewer::commandMenu();
  entries(menu, "", found);
  std::size_t withMenu = 0;
  for (const ViewerCommand& command : commands) withMenu += command.menu != nullptr;
  EXPECT_EQ(found.size(), withMenu);
  for (const auto& entry : found) {
    SCOPED_TRACE(entry.first);
    const MenuTarget target = menuTarget(entry.second->value);
    ASSERT_EQ(target.kind, MenuKind::command);
    ASSERT_LT(target.index, static_cast<int>(commands.size()));
    const ViewerCommand& command = commands[target.index];
    EXPECT_EQ(entry.first, (*command.menu ? std::string(command.menu) + "/" : "") + command.label);
  }
  // The top level after Model, Primitive and Tree, as the menu has always read.
  std::vector<std::string> top;
  for (const MenuNode& item : menu.items) top.push_back(item.label);
  EXPECT_EQ(top, (std::vector<std::string>{"Algorithm", "Options", "Save", "View all", "Verify",
                                           "Close"}));

  const std::vector<BuiltInModel>& models = builtInModels();
  ASSERT_LT(models.size(), static_cast<std::size_t>(menuRangeSize));
  found.clear();
  const MenuNode modelMenu = CsgViewer::modelMenu();
  entries(modelMenu, "", found);
  ASSERT_EQ(found.size(), models.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].first);
    const MenuTarget target = menuTarget(found[i].second->value);
    EXPECT_EQ(target.kind, MenuKind::model);
    EXPECT_EQ(target.index, static_cast<int>(i));
    EXPECT_EQ(found[i].first, std::string(models[i].group) + "/" + models[i].label);
  }
  top.clear();
  for (const MenuNode& item : modelMenu.items) top.push_back(item.label);
  EXPECT_EQ(top,
            (std::vector<std::string>{"WSCG 2000", "WSCG 2002", "Graphite 2003", "Helix", "Misc"}));
}

TEST(ViewerCommandsTest, MenuValuesOfEachKindStayInTheirRange) {
  const MenuKind kinds[] = {MenuKind::command, MenuKind::model, MenuKind::tree,
                            MenuKind::primitive};
  std::set<int> values;
  for (const MenuKind kind : kinds) {
    for (const int index : {0, 1, menuRangeSize - 1}) {
      const int value = menuValue(kind, index);
      EXPECT_TRUE(values.insert(value).second) << value;
      const MenuTarget target = menuTarget(value);
      EXPECT_EQ(target.kind, kind) << value;
      EXPECT_EQ(target.index, index) << value;
    }
  }
  // The window's own values, and anything else, belong to no kind of the viewer's.
  for (const int value : {-1, 0, menuRangeSize - 1, 5 * menuRangeSize, GlutWindow::menuClose,
                          GlutWindow::menuSaveColor, GlutWindow::menuSaveDepth}) {
    EXPECT_EQ(menuTarget(value).kind, MenuKind::none) << value;
  }
}

TEST(ViewerCommandsTest, LongListsStopAfterTheLimit) {
  const auto label = [](int i) { return "P" + std::to_string(i); };
  const MenuNode large = menuList("Primitive", MenuKind::primitive, 12000, label);
  ASSERT_EQ(large.items.size(), static_cast<std::size_t>(menuListLimit) + 1);
  for (int i = 0; i < menuListLimit; ++i) {
    const MenuTarget target = menuTarget(large.items[i].value);
    EXPECT_EQ(target.kind, MenuKind::primitive);
    EXPECT_EQ(target.index, i);
    EXPECT_EQ(large.items[i].label, label(i));
  }
  EXPECT_EQ(large.items.back().label, std::to_string(12000 - menuListLimit) + " more not listed");
  EXPECT_EQ(menuTarget(large.items.back().value).kind, MenuKind::none);

  EXPECT_EQ(menuList("Tree", MenuKind::tree, menuListLimit, label).items.size(),
            static_cast<std::size_t>(menuListLimit));
  EXPECT_TRUE(menuList("Tree", MenuKind::tree, 0, label).items.empty());
}

// Keys as the help and the README write them: single characters, "space", "Tab", "Esc";
// function keys go to the window's special-key handler and are left out.
unsigned char namedKey(const std::string& word) {
  if (word == "space") return ' ';
  if (word == "Tab") return '\t';
  if (word == "Esc") return 27;
  return word.size() == 1 ? static_cast<unsigned char>(word[0]) : 0;
}

bool handled(unsigned char key) {
  return CsgViewer::commandForKey(key) != nullptr || isExaminerKey(key);
}

// The help's key lines must name keys that something handles.
TEST(ViewerCommandsTest, HelpKeysAreHandled) {
  std::istringstream banner(bannerText());
  std::vector<std::string> lines;
  for (std::string line; std::getline(banner, line);) lines.push_back(line);
  const std::string rule(49, '-');
  std::size_t first = 0;
  while (first < lines.size() && lines[first].find(rule) == std::string::npos) ++first;
  int keys = 0;
  for (std::size_t i = first + 1; i < lines.size() && lines[i].find(rule) == std::string::npos;
       ++i) {
    std::string column = lines[i].substr(1, 24);
    bool shifted = false;
    if (column.find("SHIFT") != std::string::npos) {
      shifted = true;
      column.replace(column.find("SHIFT"), 5, "");
    }
    for (char& c : column) c = c == ',' ? ' ' : c;
    std::istringstream words(column);
    for (std::string word; words >> word;) {
      if (word.size() > 1 && word[0] == 'F') continue;
      if (word.size() > 1 && word.substr(1) == "..") word = word.substr(0, 1);
      unsigned char key = namedKey(word);
      // Shifted digits as on a US keyboard.
      if (shifted) key = static_cast<unsigned char>(")!@#$%^&*("[key - '0']);
      SCOPED_TRACE(lines[i]);
      EXPECT_TRUE(handled(key)) << "key " << shown(key);
      ++keys;
    }
  }
  EXPECT_GT(keys, 20);
}

// The README's key table names only handled keys, and at least one key of every command
// that has keys.
TEST(ViewerCommandsTest, ReadmeKeyTableMatchesTheCommands) {
  std::ifstream in(TARNEL_README);
  ASSERT_TRUE(in);
  std::set<unsigned char> documented;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| Key | Action |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    // Cells alternate keys and actions; key cells hold `x` spans, ranges `0`-`9` and names.
    // An escaped "\\|" is a key, not a cell border.
    for (std::size_t p; (p = line.find("\\|")) != std::string::npos;) line.replace(p, 2, "\x01");
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    for (std::size_t c = 1; c < cells.size(); c += 2) {
      std::string cell = cells[c];
      for (char& k : cell) k = k == '\x01' ? '|' : k;
      std::istringstream words(cell);
      for (std::string word; words >> word;) {
        std::string keys;
        if (word.size() == 7 && word[0] == '`' && word[3] == '-') {
          for (char k = word[1]; k <= word[5]; ++k) keys += k;
        } else if (word.size() >= 3 && word[0] == '`') {
          keys = word.substr(1, 1);
        } else {
          for (const std::string part : {"Tab", "Esc", "space"}) {
            if (word.rfind(part, 0) == 0) keys = std::string(1, static_cast<char>(namedKey(part)));
          }
        }
        for (const char k : keys) documented.insert(static_cast<unsigned char>(k));
      }
    }
  }
  ASSERT_GT(documented.size(), 30u);
  for (const unsigned char key : documented) EXPECT_TRUE(handled(key)) << "key " << shown(key);
  for (const ViewerCommand& command : CsgViewer::commands()) {
    if (*command.keys == '\0') continue;
    bool any = false;
    for (const char* k = command.keys; *k != '\0'; ++k) {
      any = any || documented.count(static_cast<unsigned char>(*k)) > 0;
    }
    EXPECT_TRUE(any) << command.label << " has no key in the README";
  }
}

}  // namespace
