// Runs the window probe once per scenario and checks its report and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct ProbeRun {
  std::vector<std::string> lines;  // standard output and standard error, merged
  int status = -1;                 // exit status; -1 when the probe did not exit normally
};

// With a directory, the probe runs there.
ProbeRun runProbe(const std::string& arguments, const std::string& directory = "") {
  ProbeRun run;
  // exec: the shell makes way for the probe, so a probe stopped by a signal shows as
  // such instead of as the shell's exit status and its message.
  const std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") + "exec " +
                              WINDOW_PROBE + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string line;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) run.lines.push_back(line);
  const int raw = pclose(pipe);
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  return run;
}

struct Scenario {
  const char* name;
  const char* arguments;
  std::vector<std::string> report;
  // 1 from the dispatcher's last close; -1 for a process stopped by a signal (abort).
  int status = 1;
};

// Every scenario but the ownership errors ends by closing its last window, so the probe
// exits with status 1 from the dispatcher; any warning GLUT writes to standard error
// breaks the report.
const Scenario scenarios[] = {
    // onOpen runs from the main loop, after open() returned, with the window current;
    // q closes the window later, from the close step; the last close ends the process.
    {"Lifecycle",
     "lifecycle",
     {"opened open=1 pending=1", "A onOpen current=1", "A key 113", "A close pending=1",
      "A onClose open=1 current=1", "A destroyed"}},
    // A window handed over in a unique_ptr lives and dies like one handed over with new.
    {"OpenUniquePtr",
     "open-unique",
     {"handed over pending=1", "A onOpen current=1", "A key 113", "A close pending=1",
      "A onClose open=1 current=1", "A destroyed"}},
    // A window on the stack dies at the end of its scope while the dispatcher owns it: the
    // process stops there with a message, before the dispatcher could delete it again.
    {"StackWindowStopsLoudly",
     "open-on-stack",
     {"leaving the scope of the window", "A destroyed",
      "GlutWindow \"A\" deleted while the dispatcher owns it: a window handed to "
      "GlutMaster::openWindow is deleted by the dispatcher after its onClose."},
     -1},
    // Handing the dispatcher a window it already owns would make two owners.
    {"OwnedTwiceStopsLoudly",
     "open-twice",
     {"opened once", "GlutMaster::openWindow: window \"A\" is already owned by the dispatcher."},
     -1},
    // Closing one of two windows destroys its GLUT window and the process goes on.
    {"TwoWindows",
     "two-windows",
     {"A onOpen current=1", "B onOpen current=1", "A key 27", "A close pending=1",
      "A onClose open=1 current=1", "A destroyed", "B sees the X window of A gone, current=1",
      "B onClose open=1 current=1", "B destroyed"}},
    // The window manager's close reaches onClose; by then GLUT has destroyed the window,
    // so every per-window operation does nothing, and closing or opening again changes
    // nothing.
    {"WindowManagerClosesLastWindow",
     "wm-close 1",
     {"A onOpen current=1", "A onClose open=0 current=0",
      "A after operations: open=0 cursor=0 size=120x90 full=0", "A destroyed"}},
    {"WindowManagerClosesOneOfTwo",
     "wm-close 2",
     {"A onOpen current=1", "B onOpen current=1", "A onClose open=0 current=0",
      "A after operations: open=0 cursor=0 size=120x90 full=0", "A destroyed",
      "B sees the X window of A gone, current=1", "B onClose open=1 current=1", "B destroyed"}},
    // first removes itself and second before second's turn; third adds an object (its
    // first turn is the next walk) and opens a window (idle processing goes on), then
    // deletes the added object before its turn; the window is current in its own turn.
    {"IdleListChangesDuringWalk",
     "idle",
     {"idle flags 111", "window onOpen", "first", "third 1", "window 1 current=1", "third 2",
      "window 2 current=1", "added", "third 3", "window 3 current=1", "window onClose"}},
    // Timers fire in the order of their times, with their window current; a handler may
    // start the next; an object deleted before its time is not called.
    {"TimersFireOnceInOrder",
     "timers",
     {"window onOpen", "window timer 2 current=1", "plain timer 7", "window timer 1 current=1",
      "window timer 3 current=1", "window onClose"}},
    // Keys and mouse buttons refresh the flags, menu selections keep those of the last
    // key or mouse event; keys other than Tab, Esc, q and Q pass the default unchanged.
    {"ModifierFlags",
     "modifiers",
     {"key 65 shift=1 ctrl=0 alt=0", "menu 7 shift=1 ctrl=0 alt=0", "mouse 0 shift=0 ctrl=1 alt=1",
      "menu 8 shift=0 ctrl=1 alt=1", "key 98 shift=0 ctrl=0 alt=0",
      "special 1 shift=1 ctrl=0 alt=0", "key 81 shift=1 ctrl=0 alt=0", "onClose"}},
    // Tab fills the screen; Tab again returns to the recorded position and size.
    {"TabTogglesFullScreen",
     "full-screen",
     {"reshape 200x150 at 40,30", "key 9", "full=1", "reshape to the screen size, width()=1",
      "key 9", "full=0", "reshape 200x150 at 40,30"}},
    // A reshape records the size and sets the viewport; a display event runs the three
    // display slots in order, and the default post-display step shows the frame.
    {"ReshapeAndDisplay",
     "display",
     {"reshape 64x48: size 64x48, viewport 0 0 64 48, GL viewport 0 0 64 48", "pre-display",
      "display", "post-display, shown before: 000000", "shown after: ff0000"}},
    // Clearing empties the menu and destroys its sub-menu, which clears its own items;
    // the same GLUT menu is filled again; selections reach onMenu, 0xFF00 closes.
    {"MenusClearedAndRefilled",
     "menus",
     {"left button 0 number -1, right button 2", "filled: 3 items, sub-menu 2 items, button 0",
      "cleared: 0 items, old sub-menu 0 items", "refilled: 1 items, same GLUT menu 1", "menu 3",
      "menu 65280", "onClose"}},
    // The examiner in mouse mode 1: right drags turn, with shift pan, with ctrl (and shift)
    // zoom; alt turns about the view axis and pans along it. The cursor shows the gesture
    // while the button is held and returns at the release.
    {"ExaminerModeOneModifiers",
     "examiner-modifiers",
     {"right: turn, cursor 5", "right released: cursor restored=1",
      "right+shift: pan across, cursor 9", "right+shift released: cursor restored=1",
      "right+ctrl: zoom, cursor 10", "right+ctrl released: cursor restored=1",
      "right+ctrl+shift: zoom, cursor 10", "right+ctrl+shift released: cursor restored=1",
      "right+alt: turn about the view axis, cursor 5", "right+alt released: cursor restored=1",
      "right+shift+alt: pan along the view axis, cursor 9",
      "right+shift+alt released: cursor restored=1"}},
};

class WindowProbeGLTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(WindowProbeGLTest, ReportsAndExits) {
  const ProbeRun run = runProbe(GetParam().arguments);
  EXPECT_EQ(run.lines, GetParam().report);
  EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WindowProbeGLTest, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param) {
                           return std::string(param.param.name);
                         });

struct CaptureFile {
  std::string header;
  std::string pixels;
};

CaptureFile readCapture(const std::string& path) {
  CaptureFile file;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header is three lines: type, size, maximum.
  std::size_t end = 0;
  for (int line = 0; line < 3 && end != std::string::npos; ++line) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  if (end == std::string::npos) return file;
  file.header = text.substr(0, end);
  file.pixels = text.substr(end);
  return file;
}

// F9, F10 and F11 and the menu values 0xFF01 to 0xFF03 of a 30 x 20 window that draws
// green, stencil 5 and the far depth: eight files numbered by one shared counter, each
// drawn again first, in the directory the program runs in.
TEST(CaptureProbeGLTest, KeysAndMenuValuesShareOneCounter) {
  char directory[] = "/tmp/tarnel-captures-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const ProbeRun run = runProbe("captures", directory);
  const std::vector<std::string> report = {
      "F9: displays 1, next capture 1",  "F9: displays 1, next capture 2",
      "F9: displays 1, next capture 3",  "F10: displays 1, next capture 4",
      "F11: displays 1, next capture 5", "menu ff01: next capture 6",
      "menu ff02: next capture 7",       "menu ff03: next capture 8"};
  EXPECT_EQ(run.lines, report);
  EXPECT_EQ(run.status, 1);
  const std::string green = std::string("\0\xff\0", 3);
  std::string colour;
  for (int i = 0; i < 600; ++i) colour += green;
  const CaptureFile expected[] = {
      {"P6\n30 20\n255\n", colour},
      {"P6\n30 20\n255\n", colour},
      {"P6\n30 20\n255\n", colour},
      {"P5\n30 20\n255\n", std::string(600, '\x05')},
      {"P5\n30 20\n255\n", std::string(600, '\xff')},
      {"P6\n30 20\n255\n", colour},
      {"P5\n30 20\n255\n", std::string(600, '\x05')},
      {"P5\n30 20\n255\n", std::string(600, '\xff')},
  };
  for (int i = 0; i < 8; ++i) {
    const std::string path = std::string(directory) + "/0000000" + std::to_string(i) + ".ppm";
    SCOPED_TRACE(path);
    const CaptureFile file = readCapture(path);
    EXPECT_EQ(file.header, expected[i].header);
    EXPECT_EQ(file.pixels.size(), expected[i].pixels.size());
    EXPECT_TRUE(file.pixels == expected[i].pixels) << "the pixels differ";
    std::remove(path.c_str());
  }
  EXPECT_NE(std::remove((std::string(directory) + "/00000008.ppm").c_str()), 0);
  EXPECT_EQ(rmdir(directory), 0) << "files other than the eight captures were written";
}

}  // namespace
