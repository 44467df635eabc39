// Runs pellux as a user would: starts it, picks a menu entry with real pointer events
// through the X server, closes it with Esc, and reports what it printed and its status.
#ifndef TARNEL_TESTS_APPS_DEPTHCOPY_PELLUXDRIVER_H
#define TARNEL_TESTS_APPS_DEPTHCOPY_PELLUXDRIVER_H

#include <string>

namespace pellux {

struct Run {
  std::string output;     // everything pellux wrote to standard output
  int status = -1;        // exit status; -1 when it did not exit by itself in time
  bool menuUsed = false;  // the menu and its sub-menu opened and the entry was released on
  std::string problem;    // what went wrong, for the report; empty when all went well
};

// The entries of pellux's "Save PPM" sub-menu, in menu order.
enum class SaveEntry { rgb = 0, zBuffer = 1 };

// Starts program in directory on the display of $DISPLAY, waits for its window titled
// "Pellux", clicks the left button in the window, moves to "Save PPM" and clicks the
// entry of its sub-menu, waits until capture (a file name in directory) has reached
// captureBytes, then presses Esc over the window and waits for the program to end.
Run saveThroughMenu(const std::string& program, const std::string& directory, SaveEntry entry,
                    const std::string& capture, long captureBytes);

}  // namespace pellux

#endif
