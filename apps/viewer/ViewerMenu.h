// The viewer's menu values and the menu tree as plain data, built and read without GLUT.
#ifndef TARNEL_APPS_VIEWER_VIEWERMENU_H
#define TARNEL_APPS_VIEWER_VIEWERMENU_H

#include <functional>
#include <string>
#include <vector>

// Each kind of entry has a range of menuRangeSize values of its own, so a value means one
// thing whatever the size of the model. Values outside the ranges (the window's own
// 0xFF00 ... 0xFF03 among them) are of kind none.
enum class MenuKind { none, command, model, tree, primitive };
constexpr int menuRangeSize = 1000;

struct MenuTarget {
  MenuKind kind = MenuKind::none;
  int index = 0;
};

// The value of entry index of a kind; index must lie in [0, menuRangeSize).
int menuValue(MenuKind kind, int index);
MenuTarget menuTarget(int value);

// The Tree and Primitive sub-menus list at most this many entries: freeglut sizes a menu
// again for every entry added, so a list of tens of thousands would take minutes to build.
constexpr int menuListLimit = 300;

// A menu entry, or a sub-menu when it has items.
struct MenuNode {
  std::string label;
  int value = 0;
  std::vector<MenuNode> items;
};

// Adds an entry at the end of the sub-menu path (labels joined by "/"; an empty path is
// menu itself). Missing sub-menus are added at the end of their parent.
void addMenuEntry(MenuNode& menu, const std::string& path, const std::string& label, int value);

// A list of count entries of one kind labelled by label(i), cut after menuListLimit
// entries; a list that was cut ends with an entry of kind none that says how many were
// left out.
MenuNode menuList(const std::string& title, MenuKind kind, int count,
                  const std::function<std::string(int)>& label);

// The entry at the end of the labels, or null.
const MenuNode* findMenuEntry(const MenuNode& menu, const std::vector<std::string>& labels);

#endif
