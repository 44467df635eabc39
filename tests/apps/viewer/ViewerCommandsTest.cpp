// The viewer's command table and menus: keys that belong to one row, the examiner's keys as
// rows of their own, menu entries that each reach a handler, menu values that keep their
// meaning whatever the model, and the help, README and info pages made from the tables.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ViewerCommand.h"
#include "apps/viewer/ViewerMenu.h"
#include "toolkit/window/GlutWindowExaminer.h"

namespace {

std::string shown(unsigned char key) {
  return key >= 32 && key < 127 ? std::string(1, static_cast<char>(key))
                                : "code " + std::to_string(key);
}

const std::vector<ViewerCommand>& table() {
  return CsgViewer::commands();
}

// Every key, ordinary or special, runs one row; the viewer's own rows have an action and the
// examiner's rows (no action) no menu entry, since the examiner has no menu values.
TEST(ViewerCommandsTest, EachKeyRunsOneRow) {
  std::map<unsigned char, std::string> owner;
  std::map<int, std::string> specialOwner;
  for (const ViewerCommand& command : table()) {
    SCOPED_TRACE(command.label);
    EXPECT_TRUE(command.action || command.menu == nullptr);
    for (const char k : command.keys) {
      const unsigned char key = static_cast<unsigned char>(k);
      const auto taken = owner.emplace(key, command.label);
      EXPECT_TRUE(taken.second) << "key " << shown(key) << " also runs " << taken.first->second;
      EXPECT_EQ(commandForKey(table(), key), &command);
    }
    if (command.specialKey != 0) {
      const auto taken = specialOwner.emplace(command.specialKey, command.label);
      EXPECT_TRUE(taken.second) << specialKeyName(command.specialKey) << " also runs "
                                << taken.first->second;
      EXPECT_EQ(commandForSpecialKey(table(), command.specialKey), &command);
    }
  }
  EXPECT_EQ(commandForKey(table(), 0), nullptr);
  EXPECT_EQ(commandForKey(table(), 'y'), nullptr);
  EXPECT_EQ(commandForSpecialKey(table(), 0), nullptr);
  EXPECT_EQ(commandForSpecialKey(table(), GLUT_KEY_F1), nullptr);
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

// The table's examiner rows hold exactly the examiner's own keys: the keys that change its
// view, and the window's full screen (Tab) and close (Esc, q, Q) keys, which need a GLUT
// window to show; of the special keys, Home, which resets the view.
TEST(ViewerCommandsTest, ExaminerRowsAreTheExaminersKeys) {
  std::string keys = "\t\x1bqQ";
  CountingExaminer examiner;
  for (int key = 1; key < 256; ++key) {
    const int before = examiner.changes;
    examiner.onKeyboard(static_cast<unsigned char>(key), 0, 0);
    if (examiner.changes != before) keys += static_cast<char>(key);
  }
  EXPECT_EQ(keySet(keys), keySet(examinerKeys(table())));

  std::set<int> special;
  for (const ViewerCommand& command : table()) {
    if (!command.action && command.specialKey != 0) special.insert(command.specialKey);
  }
  EXPECT_EQ(special, std::set<int>{GLUT_KEY_HOME});
  const int before = examiner.changes;
  examiner.onSpecial(GLUT_KEY_HOME, 0, 0);
  EXPECT_EQ(examiner.changes, before + 1);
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
  const std::vector<ViewerCommand>& commands = table();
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

// The help's key lines read as they always have: each line for the same keys is the same
// text, the keys listed as the help has always written them.
TEST(ViewerCommandsTest, HelpKeyLines) {
  const std::vector<std::string> expected = {
      "      1,2,3..           Select tree",
      "SHIFT 1,2,3..           Help page",
      "i,o                     Zoom In/Out",
      "a,z,x,c                 Rotate",
      "g,b,n,m                 Pan",
      "f,v                     Forward and back",
      ".                       Toggle real-time",
      "/                       Sample K subtraction sequence",
      "?                       Object-space subtraction sequence",
      "p ;                     Save dot, table",
      "+ -                     Adjust maximum subtracted objects",
      "[ ] { }                 Scale, translate frustrum in z",
      "V                       Verify against the exact result",
      "",
      "F9                      Save RGB image",
      "F10                     Save stencil buffer",
      "F11                     Save z-buffer",
      "",
      "q                       Quit"};
  EXPECT_EQ(helpKeyLines(table()), expected);
  // The banner shows them between its two rules.
  std::string lines;
  for (const std::string& line : expected) {
    std::string row = " " + line;
    row.resize(67, ' ');
    lines += row + "\n";
  }
  const std::string rule = " " + std::string(49, '-') + std::string(17, ' ') + "\n";
  EXPECT_NE(bannerText().find(rule + lines + rule), std::string::npos);
}

// Rows that share a help line join their keys in table order; a row's own writing of its keys
// wins; sections are kept apart by an empty line, and a README row lists every key.
TEST(ViewerCommandsTest, KeyLinesFromASmallTable) {
  const auto act = [](CsgViewer&, unsigned char) {};
  const std::vector<ViewerCommand> rows = {
      command(nullptr, "Up", act).withKeys("+").withHelp("Step"),
      command(nullptr, "Quit", act).withKeys("Q").withHelp("Quit").inSection(HelpSection::window),
      command("Save", "Shot", act).withSpecialKey(GLUT_KEY_F2).withHelp("Shot"),
      command(nullptr, "Down", act).withKeys("-").withHelp("Step"),
      command(nullptr, "Digits", act).withKeys("abcd|").withHelp("Pick", "a..d"),
      command(nullptr, "Spin", act).withKeys(" "),
  };
  EXPECT_EQ(helpKeyLines(rows),
            (std::vector<std::string>{
                "+ -                     Step", "a..d                    Pick", "",
                "F2                      Shot", "", "Q                       Quit"}));
  EXPECT_EQ(readmeKeyTable(rows),
            "| Key | Action |\n|---|---|\n"
            "| `+` `-` | Step |\n"
            "| `Q` | Quit |\n"
            "| F2 | Shot |\n"
            "| `a`-`d` `\\|` | Pick |\n"
            "| space | Spin |\n");
}

// The README's key table is the one the command table makes.
TEST(ViewerCommandsTest, ReadmeKeyTableIsTheCommandTables) {
  std::ifstream in(TARNEL_README);
  ASSERT_TRUE(in);
  std::string readme;
  for (std::string line; std::getline(in, line);) readme += line + "\n";
  const std::string expected = readmeKeyTable(table());
  EXPECT_NE(readme.find("\n" + expected + "\n"), std::string::npos)
      << "The README's key table should read:\n"
      << expected;
}

// The page names the viewer uses are the rows they name; every page with a menu entry has a
// command row under Options/Info with its keys, the hidden page last.
TEST(ViewerCommandsTest, InfoPagesAreRowsOfThePageTable) {
  const std::vector<ViewerPage>& pages = CsgViewer::pageRows();
  const std::pair<int, std::string> named[] = {
      {CsgViewer::pageHidden, "Hidden"},     {CsgViewer::pageIntro, "Intro"},
      {CsgViewer::pageOpenGL, "OpenGL"},     {CsgViewer::pageCsg, "CSG"},
      {CsgViewer::pageAdjacent, "Adjacent"}, {CsgViewer::pageFrameRate, "Frame Rate"},
      {CsgViewer::pageMenu, "Menu"},         {CsgViewer::pageVerify, "Verify"}};
  for (const auto& page : named) {
    ASSERT_LT(page.first, static_cast<int>(pages.size()));
    EXPECT_EQ(pages[page.first].name, page.second);
  }
  std::vector<std::string> listed;
  for (const ViewerCommand& command : table()) {
    if (command.menu != nullptr && std::string(command.menu) == "Options/Info") {
      listed.push_back(command.label + " " + command.keys);
    }
  }
  // The menu has always listed the pages in their order, and Hide after them.
  std::vector<std::string> expected;
  for (std::size_t i = 1; i <= pages.size(); ++i) {
    const ViewerPage& page = pages[i % pages.size()];
    if (page.menuLabel != nullptr)
      expected.push_back(std::string(page.menuLabel) + " " + page.keys);
  }
  EXPECT_EQ(listed, expected);
  ASSERT_GE(listed.size(), 6u);
  EXPECT_EQ(listed.front(), "Introduction !");
  EXPECT_EQ(listed.back(), "Hide ^");
}

}  // namespace
