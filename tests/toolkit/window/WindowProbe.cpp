// The window probe: runs one scenario named on the command line and reports on stdout.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"

int main(int argc, char** argv) {
  // A scenario that hangs ends by the alarm signal, which the test reports.
  alarm(20);
  if (argc < 2) return 2;
  const char* name = argv[1];
  if (std::strcmp(name, "lifecycle") == 0)
    probe::lifecycle();
  else if (std::strcmp(name, "open-unique") == 0)
    probe::openUnique();
  else if (std::strcmp(name, "open-on-stack") == 0)
    probe::openOnStack();
  else if (std::strcmp(name, "open-twice") == 0)
    probe::openTwice();
  else if (std::strcmp(name, "two-windows") == 0)
    probe::twoWindows();
  else if (std::strcmp(name, "wm-close") == 0)
    probe::windowManagerClose(argc > 2 ? std::atoi(argv[2]) : 1);
  else if (std::strcmp(name, "idle") == 0)
    probe::idle();
  else if (std::strcmp(name, "timers") == 0)
    probe::timers();
  else if (std::strcmp(name, "modifiers") == 0)
    probe::modifiers();
  else if (std::strcmp(name, "full-screen") == 0)
    probe::fullScreen();
  else if (std::strcmp(name, "display") == 0)
    probe::display();
  else if (std::strcmp(name, "menus") == 0)
    probe::menus();
  else if (std::strcmp(name, "examiner-modifiers") == 0)
    probe::examinerModifiers();
  else if (std::strcmp(name, "captures") == 0)
    probe::captures();
  else
    return 2;
  if (GlutMaster::pending()) GlutMaster::mainLoop();
  probe::say("main loop returned");
  return 0;
}
