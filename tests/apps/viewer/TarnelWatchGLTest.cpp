// tarnel -watch end to end: the real program follows a model file while the test rewrites it
// in place, replaces it by a rename, saves a text that does not parse, and saves while the
// viewer's menu is open. The test sees the picture through the viewer's own F9 captures, sent
// as key presses through an X server of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/viewer/ProgramFolder.h"
#include "tests/apps/viewer/XWindowKeys.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: a look at the file every half second, and llvmpipe under a loaded machine.
constexpr std::chrono::seconds kDeadline{30};

// One pixel of a capture, and the colour family it belongs to.
struct Pixel {
  int r = 0, g = 0, b = 0;
  // "red", "green", "blue" or "yellow" when those channels clearly lead; "other" else.
  std::string family() const {
    const int margin = 60;
    if (r > g + margin && r > b + margin) return "red";
    if (g > r + margin && g > b + margin) return "green";
    if (b > r + margin && b > g + margin) return "blue";
    if (r > b + margin && g > b + margin) return "yellow";
    return "other";
  }
};

constexpr int kSide = 64;

// A complete 64 x 64 colour capture.
struct Picture {
  std::string pixels;
  Pixel at(int x, int y) const {  // y from the top row
    const std::size_t i = (static_cast<std::size_t>(y) * kSide + x) * 3;
    return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
            static_cast<unsigned char>(pixels[i + 2])};
  }
  // The sphere, away from the hole in its middle and from the highlight.
  std::string sphere() const { return at(18, 40).family(); }
  // The hole in the middle: what is behind the model, never the sphere's colour.
  std::string hole() const { return at(kSide / 2, kSide / 2).family(); }
  // Whether the red box of the error page covers the top rows, where the sphere never
  // reaches: a good part of them is red.
  bool errorPage() const {
    int red = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < kSide; ++x) red += at(x, y).family() == "red";
    }
    return red > kSide * 4;
  }
};

class TarnelWatchGLTest : public ProgramFolderTest {
 protected:
  TarnelWatchGLTest() : ProgramFolderTest(TARNEL) {}

  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(keys_.connected()) << "no X display";
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    ProgramFolderTest::TearDown();
  }

  // Starts tarnel in the test's folder with its own settings store, in the background, on
  // the test's own X server.
  void start(const std::vector<std::string>& arguments) {
    const std::string line = command(TARNEL, arguments, "DISPLAY=" + server_.display() + " ") +
                             " > out 2> err < /dev/null";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid_, 0);
    const auto end = Clock::now() + kDeadline;
    while (!keys_.find("Tarnel")) {
      ASSERT_LT(Clock::now(), end) << "no tarnel window";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Presses F9 and waits for the capture it writes to be complete.
  Picture capture() {
    char name[32];
    std::snprintf(name, sizeof name, "%08d.ppm", captures_++);
    const fs::path path = dir_ / name;
    const std::string header = "P6\n64 64\n255\n";
    keys_.press("F9");
    const auto end = Clock::now() + kDeadline;
    for (;;) {
      const std::string text = readAll(path);
      if (text.size() == header.size() + kSide * kSide * 3) {
        EXPECT_EQ(text.substr(0, header.size()), header);
        return {text.substr(header.size())};
      }
      if (Clock::now() > end) {
        ADD_FAILURE() << "no complete capture " << name;
        return {std::string(kSide * kSide * 3, '\0')};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Captures until the picture satisfies shown, for as long as the deadline allows; the
  // last picture, which the caller checks.
  Picture captureUntil(const std::function<bool(const Picture&)>& shown) {
    const auto end = Clock::now() + kDeadline;
    Picture picture = capture();
    while (!shown(picture) && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      picture = capture();
    }
    return picture;
  }

  // Sends q and waits for the program to end; its exit status.
  int quit() {
    keys_.press("q");
    const auto end = Clock::now() + kDeadline;
    int raw = 0;
    while (waitpid(pid_, &raw, WNOHANG) == 0) {
      if (Clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = 0;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  PrivateXServer server_;
  XWindowKeys keys_{server_.display()};
  pid_t pid_ = 0;
  int captures_ = 0;
};

// A sphere of the given colour; tree 1 drills a yellow box through its middle, which only a
// CSG algorithm shows as a hole. Tree 0 would show the box alone.
std::string model(const std::string& colour) {
  return "S = sphere " + colour + " scale 6 6 6\n" +
         "H = box yellow scale 2 2 20 translate 0 0 -10\n"
         "Tree = (H.S)\n"
         "Tree = (S-H)\n";
}

TEST_F(TarnelWatchGLTest, PictureFollowsTheFile) {
  const fs::path file = dir_ / "model.csg";
  writeAll(file, model("red"));
  // SCS on tree 1, with the info page hidden so that only the error page can cover the top,
  // seen face-on at the scale the probes' pixels assume rather than framed.
  start({"-quiet", "-size", "64", "64", "-set", "tarnel.shape.mode:SCS", "-set",
         "tarnel.display.info:Hidden", "-set", "tarnel.viewing.viewMatrix.00:0.1", "model.csg",
         "-watch", "+1"});
  ASSERT_FALSE(HasFailure());
  Picture p = captureUntil([](const Picture& q) { return q.sphere() == "red"; });
  EXPECT_EQ(p.sphere(), "red");
  EXPECT_NE(p.hole(), "red");
  EXPECT_NE(p.hole(), "yellow");
  EXPECT_FALSE(p.errorPage());

  // Rewritten in place (same file, a new size and time): the tree and the algorithm stay,
  // so the hole is still there.
  writeAll(file, model("blue") + "\n");
  p = captureUntil([](const Picture& q) { return q.sphere() == "blue"; });
  EXPECT_EQ(p.sphere(), "blue");
  EXPECT_NE(p.hole(), "blue");
  EXPECT_NE(p.hole(), "yellow");

  // Replaced by a rename, as an editor saves.
  writeAll(dir_ / "model.csg.new", model("green"));
  fs::rename(dir_ / "model.csg.new", file);
  p = captureUntil([](const Picture& q) { return q.sphere() == "green"; });
  EXPECT_EQ(p.sphere(), "green");
  EXPECT_NE(p.hole(), "green");

  // A save that does not parse: the green model stays, and the red error page comes.
  writeAll(file, "S = sphere blue scale 6 6 6\nH = box yellow\nTree = (H.S)\nTree = (S-Q)\n");
  p = captureUntil([](const Picture& q) { return q.errorPage(); });
  EXPECT_TRUE(p.errorPage());
  EXPECT_EQ(p.sphere(), "green");
  const std::string error = "model.csg:4: Error parsing CSG tree.\nError loading CSG model.\n";
  EXPECT_NE(readAll(dir_ / "err").find(error), std::string::npos) << readAll(dir_ / "err");

  // The next good save takes the page away.
  writeAll(file, model("red"));
  p = captureUntil([](const Picture& q) { return q.sphere() == "red"; });
  EXPECT_EQ(p.sphere(), "red");
  EXPECT_FALSE(p.errorPage());
  EXPECT_NE(p.hole(), "yellow");

  EXPECT_EQ(quit(), 1);
}

// Whether the file is opened for reading and closed again before the deadline: the viewer
// has read it. fd is an inotify instance that watches the file for IN_CLOSE_NOWRITE.
bool readBeforeDeadline(int fd) {
  const auto end = Clock::now() + kDeadline;
  char events[4096];
  while (Clock::now() < end) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 100) > 0 && read(fd, events, sizeof events) > 0) return true;
  }
  return false;
}

// A save that the viewer reads while its menu is open is shown once the menu has closed;
// GLUT would end the program if the menus were rebuilt while one is in use.
TEST_F(TarnelWatchGLTest, ReloadWaitsForTheOpenMenu) {
  const fs::path file = dir_ / "model.csg";
  writeAll(file, model("red"));
  start({"-quiet", "-size", "64", "64", "-set", "tarnel.shape.mode:SCS", "-set",
         "tarnel.display.info:Hidden", "model.csg", "-watch", "+1"});
  ASSERT_FALSE(HasFailure());
  // The first picture: the window is drawn and its menu attached.
  ASSERT_EQ(captureUntil([](const Picture& q) { return q.sphere() == "red"; }).sphere(), "red");

  // The left button opens the menu, which stays open after the click.
  const auto end = Clock::now() + kDeadline;
  keys_.click(8, 8, 1);
  while (!keys_.menuShown()) {
    ASSERT_LT(Clock::now(), end) << "the left button opened no menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_CLOSE_NOWRITE), 0);
  writeAll(file, model("blue") + "\n");
  const bool read = readBeforeDeadline(watch);
  close(watch);
  ASSERT_TRUE(read) << "the viewer did not read the saved file";
  EXPECT_TRUE(keys_.menuShown()) << "the menu closed before the viewer read the file";

  // A right click in the window beside the menu, which opened right of and below the
  // pointer, closes the menu (the left button would open it again there); the new model
  // comes.
  keys_.click(2, 2, 3);
  const Picture p = captureUntil([](const Picture& q) { return q.sphere() == "blue"; });
  EXPECT_EQ(p.sphere(), "blue");
  EXPECT_NE(p.hole(), "yellow");
  EXPECT_EQ(quit(), 1);
}

// Models picked from the real menu: each pick rebuilds the menus that list the trees and
// primitives, right after GLUT has closed the menu the pick came from.
TEST_F(TarnelWatchGLTest, ModelPicksFromTheMenu) {
  writeAll(dir_ / "model.csg", model("red"));
  start({"-quiet", "-size", "64", "64", "-set", "tarnel.display.info:Hidden", "model.csg", "+1"});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(captureUntil([](const Picture& q) { return q.sphere() == "red"; }).sphere(), "red");
  // The menu's entries: Model, Primitive, Tree, Algorithm, Options, Save, Verify, Close; the
  // Model menu's: WSCG 2000, WSCG 2002, Graphite 2003, Helix, Misc; WSCG 2000's: Gadget,
  // Grid, Hollow, Swiss Cheese, Pipe.
  const auto waitForMenus = [this](int count) {
    const auto end = Clock::now() + kDeadline;
    while (keys_.menusShown() != count && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return keys_.menusShown() == count;
  };
  struct Pick {
    int model;              // in WSCG 2000
    const char* primitive;  // a primitive of that model, in its overlap table
  };
  for (const Pick pick : {Pick{1, "WP"}, Pick{0, "X1"}}) {
    SCOPED_TRACE(pick.primitive);
    keys_.click(8, 8, 1);
    ASSERT_TRUE(waitForMenus(1)) << "the left button opened no menu";
    ASSERT_TRUE(keys_.pointAtEntry(0, 8));
    ASSERT_TRUE(waitForMenus(2)) << "no Model menu";
    ASSERT_TRUE(keys_.pointAtEntry(0, 5));
    ASSERT_TRUE(waitForMenus(3)) << "no WSCG 2000 menu";
    ASSERT_TRUE(keys_.pointAtEntry(pick.model, 5));
    keys_.clickHere();
    ASSERT_TRUE(waitForMenus(0)) << "the menu stayed open";
    // The overlap table of the first tree names the picked model's primitives.
    char name[32];
    std::snprintf(name, sizeof name, "%08d.txt", captures_++);
    keys_.press("semicolon");
    const auto end = Clock::now() + kDeadline;
    while (readAll(dir_ / name).find(pick.primitive) == std::string::npos && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(readAll(dir_ / name).find(pick.primitive), std::string::npos) << readAll(dir_ / name);
  }
  EXPECT_EQ(quit(), 1);
}

// Without a file to follow, -watch is refused and the program starts as without it.
TEST_F(TarnelWatchGLTest, RefusedWithoutAModelFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string err;
  };
  const Case cases[] = {
      {{"-watch"}, "", "-watch needs a model file to follow; going on without it.\n"},
      {{"-watch", "-"},
       "Apple = sphere red\nBrick = box blue\nTree = (Apple.Brick)\n",
       "-watch cannot follow standard input; going on without it.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    // The sanitizer build once appended a leak report from inside the GL driver (frames of
    // no module) to this exact comparison; leaks of the viewer are checked by the message
    // and program tests, so this run leaves leak checks out.
    const ProgramRun r =
        run(std::vector<std::string>{"-quiet", "-set", "tarnel.samples:2", "+;."} + c.arguments,
            c.input, "ASAN_OPTIONS=detect_leaks=0 ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    // The overlap table written in the first frame names the model that was loaded.
    const std::string table = readAll(dir_ / "00000000.txt");
    EXPECT_NE(table.find(c.input.empty() ? "X1" : "Apple"), std::string::npos) << table;
    fs::remove(dir_ / "00000000.txt");
  }
}

}  // namespace
