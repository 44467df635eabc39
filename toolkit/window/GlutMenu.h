// A GLUT pop-up menu for one mouse button, with the sub-menus it owns.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTMENU_H
#define TARNEL_TOOLKIT_WINDOW_GLUTMENU_H

#include <memory>
#include <string>
#include <vector>

// The GLUT menu is created with the first entry and destroyed with the object: clearing
// removes its items and destroys the sub-menus it owns, so one GlutMenu is rebuilt by
// detach, clear, adding entries, attach. Selections reach the onMenu handler of the window
// in which the menu was used. GLUT refuses every change to menus while one is in use
// (GlutMaster::menusInUse); it ends the process instead.
class GlutMenu {
 public:
  // button is a GLUT mouse button: 0 left, 1 middle, 2 right.
  explicit GlutMenu(int button);
  GlutMenu(const GlutMenu&) = delete;
  GlutMenu& operator=(const GlutMenu&) = delete;
  // Clears the items, destroys the owned sub-menus, then the GLUT menu.
  ~GlutMenu();

  void addEntry(const std::string& label, int value);
  // Adds sub as a cascading entry. sub must already have its entries: an empty
  // sub-menu has no GLUT menu yet and GLUT is handed -1.
  void addSubMenu(const std::string& label, const GlutMenu& sub);
  // A new, empty menu for the same button, owned by this one until the next clear.
  GlutMenu& newSubMenu();
  // Removes every item of the GLUT menu and destroys the owned sub-menus.
  void clear();
  // Attach or detach the GLUT menu to this menu's button of the current window.
  void attach();
  void detach();

  int button() const { return button_; }
  // The GLUT menu number, -1 until the first entry is added.
  int number() const { return number_; }

 private:
  // Creates the GLUT menu if there is none yet and makes it the current menu.
  void select();

  int button_;
  int number_ = -1;
  std::vector<std::unique_ptr<GlutMenu>> subMenus_;
};

#endif
