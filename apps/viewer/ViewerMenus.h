// The viewer's left-button menu as GLUT menus, made from the menu trees of ViewerMenu.h.
#ifndef TARNEL_APPS_VIEWER_VIEWERMENUS_H
#define TARNEL_APPS_VIEWER_VIEWERMENUS_H

#include <GL/glut.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/viewer/ViewerMenu.h"
#include "toolkit/window/GlutMenu.h"

class ViewerMenus {
 public:
  ViewerMenus() = default;
  ViewerMenus(const ViewerMenus&) = delete;
  ViewerMenus& operator=(const ViewerMenus&) = delete;

  // Fills menu, detached while it changes, with the Model sub-menu, the lists (the
  // Primitive and Tree lists of the current model, each left out when it is empty) and the
  // commands. The Model menu and the commands' sub-menus are made at the first call only:
  // they never change, and GLUT makes a window for every menu.
  void build(GlutMenu& menu, const MenuNode& models, const std::vector<MenuNode>& lists,
             const MenuNode& commands);

 private:
  // Owns the sub-menus made once.
  GlutMenu fixed_{GLUT_LEFT_BUTTON};
  const GlutMenu* models_ = nullptr;
  // The commands' top-level sub-menus, by label.
  std::vector<std::pair<std::string, const GlutMenu*>> commandMenus_;
};

#endif
