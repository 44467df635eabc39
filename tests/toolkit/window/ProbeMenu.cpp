// Probe scenario for pop-up menus: filled, cleared with a sub-menu, filled again.
#include <GL/glut.h>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutWindow.h"

namespace probe {

namespace {

// glutGet answers for the current menu, so the menu has to be made current first; it stays current
// after the call.
int items(int menu) {
  glutSetMenu(menu);
  return glutGet(GLUT_MENU_NUM_ITEMS);
}

class MenuWindow : public GlutWindow {
 public:
  MenuWindow() : GlutWindow("menus", 120, 90, 10, 10, GLUT_RGBA | GLUT_DOUBLE) {}
  void onOpen() override {
    GlutMenu& menu = leftMenu();
    say("left button %d number %d, right button %d", menu.button(), menu.number(),
        rightMenu().button());
    menu.addEntry("One", 1);
    menu.addEntry("Two", 2);
    GlutMenu& sub = menu.newSubMenu();
    sub.addEntry("Sub A", 10);
    sub.addEntry("Sub B", 11);
    menu.addSubMenu("More", sub);
    menu.attach();
    // Both numbers are kept from here so that the same GLUT menus can be asked for their items
    // after clear().
    const int number = menu.number();
    const int subNumber = sub.number();
    say("filled: %d items, sub-menu %d items, button %d", items(number), items(subNumber),
        sub.button());
    menu.detach();
    menu.clear();
    say("cleared: %d items, old sub-menu %d items", items(number), items(subNumber));
    menu.addEntry("Three", 3);
    menu.attach();
    // The comparison shows whether the menu kept its GLUT number through clear() and the refill.
    say("refilled: %d items, same GLUT menu %d", items(menu.number()), menu.number() == number);
    // Selections are made by calling the callback directly, so no pop-up has to be shown: 3 is
    // reported as "menu 3", then menuClose goes the same way.
    GlutMaster::menuCallback(3);
    GlutMaster::menuCallback(menuClose);
  }
  void onMenu(int value) override {
    say("menu %d", value);
    GlutWindow::onMenu(value);
  }
  void onClose() override { say("onClose"); }
};

}  // namespace

void menus() {
  (new MenuWindow)->open();
}

}  // namespace probe
