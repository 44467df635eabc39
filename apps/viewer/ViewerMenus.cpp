// The viewer's left-button menu as GLUT menus.
#include "apps/viewer/ViewerMenus.h"

namespace {

// Copies the items below node in order, going down into sub-menus first. The label of node itself
// is left to the caller, who adds the filled menu under it.
void fillMenu(GlutMenu& menu, const MenuNode& node) {
  for (const MenuNode& item : node.items) {
    if (item.items.empty()) {
      menu.addEntry(item.label, item.value);
    } else {
      // GLUT takes a sub-menu once it has its entries.
      GlutMenu& sub = menu.newSubMenu();
      fillMenu(sub, item);
      menu.addSubMenu(item.label, sub);
    }
  }
}

const GlutMenu& fixedSubMenu(GlutMenu& owner, const MenuNode& node) {
  GlutMenu& sub = owner.newSubMenu();
  fillMenu(sub, node);
  return sub;
}

}  // namespace

void ViewerMenus::build(GlutMenu& menu, const MenuNode& models, const std::vector<MenuNode>& lists,
                        const MenuNode& commands) {
  // models_ also marks the first call: later calls ignore the contents of models and of the
  // commands' sub-menus.
  if (models_ == nullptr) {
    models_ = &fixedSubMenu(fixed_, models);
    for (const MenuNode& item : commands.items) {
      if (!item.items.empty()) {
        commandMenus_.emplace_back(item.label, &fixedSubMenu(fixed_, item));
      }
    }
  }
  menu.detach();
  menu.clear();
  // The Model menu belongs to fixed_ and not to menu, so it can be attached again after each
  // clear.
  menu.addSubMenu("Model", *models_);
  // GLUT has no empty sub-menus.
  for (const MenuNode& list : lists) {
    if (!list.items.empty()) {
      GlutMenu& sub = menu.newSubMenu();
      fillMenu(sub, list);
      menu.addSubMenu(list.label, sub);
    }
  }
  for (const MenuNode& item : commands.items) {
    if (item.items.empty()) {
      menu.addEntry(item.label, item.value);
      continue;
    }
    for (const auto& fixed : commandMenus_) {
      // Found by label, so a command sub-menu must keep the label it had at the first call; one
      // not known then would be left out.
      if (fixed.first == item.label) menu.addSubMenu(item.label, *fixed.second);
    }
  }
  menu.attach();
}
