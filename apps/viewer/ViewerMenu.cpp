// The viewer's menu values and the menu tree as plain data.
#include "apps/viewer/ViewerMenu.h"

#include <algorithm>
#include <cassert>

// Entry 12 of the trees is 3 * 1000 + 12 = 3012. An index of 1000 would read as entry 0 of the
// next kind, and the assert that stops it is gone in builds with NDEBUG.
int menuValue(MenuKind kind, int index) {
  assert(kind != MenuKind::none && index >= 0 && index < menuRangeSize && "menuValue");
  return static_cast<int>(kind) * menuRangeSize + index;
}

MenuTarget menuTarget(int value) {
  const int range = value / menuRangeSize;
  // The value 0 falls in range 0 and is refused too, which lets headings and notes use 0 as a
  // value that does nothing.
  if (value < 0 || range < static_cast<int>(MenuKind::command) ||
      range > static_cast<int>(MenuKind::primitive)) {
    return MenuTarget();
  }
  return MenuTarget{static_cast<MenuKind>(range), value % menuRangeSize};
}

void addMenuEntry(MenuNode& menu, const std::string& path, const std::string& label, int value) {
  MenuNode* node = &menu;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    // Only a node with items matches, so a plain entry of the same name is never turned into a
    // sub-menu.
    auto sub = std::find_if(node->items.begin(), node->items.end(), [&name](const MenuNode& n) {
      return n.label == name && !n.items.empty();
    });
    if (sub == node->items.end()) {
      node->items.push_back(MenuNode{name, 0, {}});
      // push_back may move the items, so the iterator is taken afresh.
      sub = node->items.end() - 1;
    }
    node = &*sub;
    start = end + 1;
  }
  // An entry added to a sub-menu made just now gives it its first item.
  node->items.push_back(MenuNode{label, value, {}});
}

MenuNode menuList(const std::string& title, MenuKind kind, int count,
                  const std::function<std::string(int)>& label) {
  MenuNode list{title, 0, {}};
  // With 1200 entries, 300 are listed and the last line says "900 more not listed". The limit also
  // keeps every index below menuRangeSize.
  const int listed = std::min(count, menuListLimit);
  for (int i = 0; i < listed; ++i) list.items.push_back(MenuNode{label(i), menuValue(kind, i), {}});
  if (count > listed) {
    list.items.push_back(MenuNode{std::to_string(count - listed) + " more not listed", 0, {}});
  }
  return list;
}

// Takes the first match at each level; no labels at all gives menu itself.
const MenuNode* findMenuEntry(const MenuNode& menu, const std::vector<std::string>& labels) {
  const MenuNode* node = &menu;
  for (const std::string& label : labels) {
    const auto next = std::find_if(node->items.begin(), node->items.end(),
                                   [&label](const MenuNode& n) { return n.label == label; });
    if (next == node->items.end()) return nullptr;
    node = &*next;
  }
  return node;
}
