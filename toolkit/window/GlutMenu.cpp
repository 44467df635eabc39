// A GLUT pop-up menu for one mouse button, with the sub-menus it owns.
#include "toolkit/window/GlutMenu.h"

#include <GL/freeglut.h>

#include "toolkit/window/GlutMaster.h"

GlutMenu::GlutMenu(int button) : button_(button) {}

namespace {

// Menus outlive GLUT in a program whose main loop has ended; GLUT then has nothing to free.
bool glutRunning() {
  return glutGet(GLUT_INIT_STATE) != 0;
}

}  // namespace

GlutMenu::~GlutMenu() {
  clear();
  // GLUT keeps a window of its own for every menu until the menu is destroyed: a menu that
  // is only dropped keeps it, with its drawing context, for the rest of the process.
  if (number_ != -1 && glutRunning()) glutDestroyMenu(number_);
}

void GlutMenu::select() {
  if (number_ == -1) number_ = glutCreateMenu(GlutMaster::menuCallback);
  glutSetMenu(number_);
}

void GlutMenu::addEntry(const std::string& label, int value) {
  select();
  glutAddMenuEntry(label.c_str(), value);
}

void GlutMenu::addSubMenu(const std::string& label, const GlutMenu& sub) {
  select();
  glutAddSubMenu(label.c_str(), sub.number_);
}

GlutMenu& GlutMenu::newSubMenu() {
  subMenus_.push_back(std::make_unique<GlutMenu>(button_));
  return *subMenus_.back();
}

void GlutMenu::clear() {
  if (number_ != -1 && glutRunning()) {
    glutSetMenu(number_);
    // Items are numbered from 1; removing the first each time empties the menu.
    for (int items = glutGet(GLUT_MENU_NUM_ITEMS); items > 0; --items) glutRemoveMenuItem(1);
  }
  // After the items: no entry of this menu refers to a sub-menu destroyed here.
  subMenus_.clear();
}

void GlutMenu::attach() {
  if (number_ == -1) return;
  glutSetMenu(number_);
  glutAttachMenu(button_);
}

void GlutMenu::detach() {
  if (number_ == -1) return;
  glutSetMenu(number_);
  glutDetachMenu(button_);
}
