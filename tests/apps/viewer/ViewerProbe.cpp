// Runs the viewer window through a scenario named on the command line, as GLUT's menu and
// key callbacks would, and prints what it finds; ViewerGLTest reads the report.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ViewerMenu.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/window/GlutMaster.h"

namespace {

class ProbeViewer : public CsgViewer {
 public:
  explicit ProbeViewer(std::string scenario)
      : CsgViewer(64, 48, "", ""), scenario_(std::move(scenario)) {}

  void onOpen() override {
    CsgViewer::onOpen();
    if (scenario_ == "models") {
      models();
    } else if (scenario_ == "commands") {
      commands();
    } else if (scenario_ == "frames") {
      frames();
    } else if (scenario_ == "large") {
      large();
    } else if (scenario_ == "verify") {
      verifyOverlay();
    } else if (scenario_ == "save") {
      save();
    } else if (scenario_ == "soak") {
      soak();
    } else if (scenario_ == "depth") {
      depthRange();
    } else if (scenario_ == "special") {
      specialKeys();
    } else if (scenario_ == "pages") {
      pages();
    }
    close();
  }

 private:
  void report() {
    std::printf("trees %zu primitives %zu selection %s mode %d solid %d\n", shape().trees.size(),
                shape().primitives.size(),
                shape().current().get() ? shape().current()->description().c_str() : "-",
                shape().mode, shape().solid() ? 1 : 0);
  }

  // The menu value of a command's entry.
  static int command(const std::vector<std::string>& labels) {
    const MenuNode menu = commandMenu();
    const MenuNode* entry = findMenuEntry(menu, labels);
    return entry != nullptr ? entry->value : 0;
  }

  // Every model entry of the Model menu, each exported as a POV-Ray scene.
  void models() {
    const int save = command({"Save", "Povray"});
    std::vector<const MenuNode*> entries;
    const std::function<void(const MenuNode&)> collect = [&](const MenuNode& node) {
      for (const MenuNode& item : node.items) {
        if (item.items.empty()) {
          entries.push_back(&item);
        } else {
          collect(item);
        }
      }
    };
    const MenuNode menu = modelMenu();
    collect(menu);
    for (const MenuNode* entry : entries) {
      onMenu(entry->value);
      std::printf("%d ", menuTarget(entry->value).index);
      report();
      onMenu(save);
    }
  }

  // Selections, algorithms and the ortho keys.
  void commands() {
    report();
    onMenu(treeMenu().items[2].value);
    report();
    onKeyboard('0', 0, 0);
    onKeyboard('2', 0, 0);
    report();
    onMenu(primitiveMenu().items[0].value);
    report();
    onMenu(menuValue(MenuKind::primitive, 4));  // past the last primitive: nothing changes
    report();
    onMenu(command({"Algorithm", "Goldfeather"}));
    report();
    shape().setSolid(false);
    onMenu(command({"Algorithm", "SCS"}));
    report();
    std::printf("ortho %g %g\n", ortho().zNear, ortho().zFar);
    onKeyboard('[', 0, 0);
    onKeyboard('[', 0, 0);
    std::printf("ortho %g %g\n", ortho().zNear, ortho().zFar);
    onKeyboard(']', 0, 0);
    onKeyboard('{', 0, 0);
    std::printf("ortho %g %g\n", ortho().zNear, ortho().zFar);
    onKeyboard('+', 0, 0);
    onKeyboard('l', 0, 0);
    onKeyboard('l', 0, 0);
    onKeyboard('L', 0, 0);
    std::printf("limitSubtractions %d layer %d\n", shape().options.limitSubtractions,
                shape().options.layer);
    // At the ends of the int range the keys hold the value.
    shape().options.limitSubtractions = INT_MAX;
    shape().options.layer = INT_MIN;
    onKeyboard('+', 0, 0);
    onKeyboard('L', 0, 0);
    std::printf("limitSubtractions %d layer %d\n", shape().options.limitSubtractions,
                shape().options.layer);
    shape().options.limitSubtractions = INT_MIN;
    shape().options.layer = INT_MAX;
    onKeyboard('-', 0, 0);
    onKeyboard('l', 0, 0);
    std::printf("limitSubtractions %d layer %d\n", shape().options.limitSubtractions,
                shape().options.layer);
    onMenu(command({"Options", "CSG Rendering", "Cull Faces"}));
    onKeyboard('/', 0, 0);
    onKeyboard('?', 0, 0);
    onKeyboard(' ', 0, 0);
    onKeyboard(' ', 0, 0);
    onKeyboard('.', 0, 0);
    onKeyboard('.', 0, 0);
  }

  // Colour captures 0 to 4: SCS; a button held with Fast Manipulation on; released; then
  // two frames with random orientations.
  void frames() {
    onMenu(command({"Algorithm", "SCS"}));
    saveColorBuffer();
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    saveColorBuffer();
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    saveColorBuffer();
    setValue(settings(), "tarnel.display.randomOrientation", "true");
    saveColorBuffer();
    saveColorBuffer();
  }

  // A model of 12,000 primitives: every kind of menu value keeps its meaning.
  void large() {
    std::string text;
    for (int i = 0; i < 12000; ++i) text += "P" + std::to_string(i) + " = sphere red\n";
    text += "Tree = (P0+P1)\n";
    loadModelText(text);
    report();
    onMenu(command({"Algorithm", "SCS"}));
    report();
    onMenu(command({"Options", "Info", "Overlap"}));
    std::printf("info %s\n", settingText("tarnel.display.info").c_str());
    onMenu(command({"Options", "Display", "Background", "White"}));
    std::printf("background green %s\n", settingText("tarnel.window.background.green").c_str());
    // The lists stop at a few hundred entries and say how many they left out.
    const MenuNode primitives = primitiveMenu();
    std::printf("%zu entries, last %s\n", primitives.items.size(),
                primitives.items.back().label.c_str());
    onMenu(primitives.items[primitives.items.size() - 2].value);
    report();
    onMenu(treeMenu().items[0].value);
    report();
    onMenu(findMenuEntry(modelMenu(), {"WSCG 2000", "Gadget"})->value);
    report();
  }

  // Colour captures 0 to 3 of a block with a hole through it, drawn by SCS with no
  // subtraction, so that the hole is missing: after Verify; again; after a zoom; after
  // Verify and selecting the tree again.
  void verifyOverlay() {
    loadModelText(
        "Block = box grey scale 1.2 1.2 1.2\n"
        "Drill = cylinder red scale 0.4 0.4 4.0 translate 0.0 0.0 -2.0\n"
        "Tree = (Block-Drill)\n");
    onMenu(command({"Algorithm", "SCS"}));
    shape().options.limitSubtractions = 0;
    // The block fills the small window under the identity view, loaded as a frame would.
    setViewMatrix(Matrix());
    onPreDisplay();
    onMenu(command({"Verify"}));
    saveColorBuffer();
    saveColorBuffer();
    // A key's view change reaches GL before the next frame, as GLUT's display runs it.
    onKeyboard('i', 0, 0);
    onPreDisplay();
    saveColorBuffer();
    onKeyboard('V', 0, 0);
    select(-1);
    saveColorBuffer();
  }

  // "|" into a tarnel.ini that the test made read-only, then into the same file made
  // writable: the statistics page's last line after the next frame, when it tells of a save.
  void save() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      onKeyboard('|', 0, 0);
      onDisplay();
      const std::string& page = pageText(pageCsg);
      const std::string last = page.substr(page.rfind('\n') + 1);
      std::printf("save line: %s\n", last.rfind("Settings", 0) == 0 ? last.c_str() : "none");
      chmod("tarnel.ini", 0644);
    }
  }

  // Resident memory of this process, from /proc; 0 when it cannot be read.
  static long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

  // A watched model file rewritten and reloaded 200 times, each reload followed by a frame,
  // then 50 picks from the Model menu; resident memory after the 10th, 100th and 200th
  // reload and after the 10th and 50th pick. Both models have trees and primitives of their
  // own, so every load builds new Tree and Primitive menus.
  void soak() {
    const std::string models[2] = {
        "S = sphere red scale 6 6 6\nH = box yellow scale 2 2 20 translate 0 0 -10\n"
        "Tree = (S-H)\nTree = (H.S)\n",
        "S = sphere blue scale 5 5 5\nH = cylinder green scale 2 2 20 translate 0 0 -10\n"
        "C = cone red\nTree = ((S-H)-C)\nTree = (H.S)\nTree = (S+C)\n"};
    std::ofstream("soak.csg") << models[0];
    watchModelFile("soak.csg");
    for (int reload = 1; reload <= 200; ++reload) {
      // The two texts differ in size, so every rewrite is a change however coarse the
      // file times are.
      std::ofstream("soak.csg") << models[reload % 2];
      onTimer(0);
      onPreDisplay();
      onDisplay();
      if (reload == 10 || reload == 100 || reload == 200) {
        std::printf("reloads %d rss %ld\n", reload, residentKilobytes());
      }
    }
    const int picks[2] = {findMenuEntry(modelMenu(), {"WSCG 2000", "Gadget"})->value,
                          findMenuEntry(modelMenu(), {"Misc", "Row"})->value};
    for (int pick = 1; pick <= 50; ++pick) {
      onMenu(picks[pick % 2]);
      onPreDisplay();
      onDisplay();
      if (pick == 10 || pick == 50) std::printf("picks %d rss %ld\n", pick, residentKilobytes());
    }
  }

  // A frame, then the depth range, the GL error it left, and the CSG page's line about the
  // depth range, if it has one.
  void depthFrame(const char* what) {
    onPreDisplay();
    onDisplay();
    const std::string page = statisticsPage();
    const std::size_t line = page.find("Depth Range:");
    std::printf("%s: ortho %g %g error %#x %s\n", what, ortho().zNear, ortho().zFar, glGetError(),
                line == std::string::npos ? "-" : page.substr(line).c_str());
  }

  // The depth range keys with SCS on a drilled block: pressed until the planes cut it, then
  // held down far past where the range would collapse or overflow. The CSG page is shown in
  // every frame and Verify run where the planes cut.
  void depthRange() {
    loadModelText(
        "Block = box grey scale 12 12 12\n"
        "Drill = cylinder red scale 4 4 40 translate 0 0 -20\n"
        "Tree = (Block-Drill)\n");
    onMenu(command({"Algorithm", "SCS"}));
    glGetError();
    const auto keys = [this](unsigned char key, int times) {
      for (int i = 0; i < times; ++i) onKeyboard(key, 0, 0);
      // Verify shows its own page; the CSG page again.
      onKeyboard('#', 0, 0);
    };
    // Verify draws under the view that the display loads.
    onPreDisplay();
    keys('V', 1);
    depthFrame("start");
    keys(']', 20);
    keys('V', 1);
    depthFrame("] x 20");
    keys(']', 500);
    depthFrame("] x 520");
    keys('[', 1000);
    depthFrame("[ x 1000");
    ortho().zNear = -10.0;
    ortho().zFar = 10.0;
    keys('{', 100000);
    depthFrame("{ x 100000");
    keys('}', 100000);
    depthFrame("} x 100000");
  }

  // The selected line of the settings browser's page after the next frame.
  void browserLine() {
    onDisplay();
    const std::string& page = pageText(pageMenu);
    const std::size_t selected = page.find("->");
    std::printf("browser %s\n",
                selected == std::string::npos
                    ? "-"
                    : page.substr(selected, page.find('\n', selected) - selected).c_str());
  }

  // The special keys: Right opens the settings browser, whose arrows then move in it and Esc
  // closes it; Home gives back the identity view; F10 saves the stencil buffer.
  void specialKeys() {
    onSpecial(GLUT_KEY_RIGHT, 0, 0);
    browserLine();
    onSpecial(GLUT_KEY_DOWN, 0, 0);
    browserLine();
    // Closed, Right opens it again at the top rather than entering the group selected.
    onKeyboard(27, 0, 0);
    onSpecial(GLUT_KEY_RIGHT, 0, 0);
    browserLine();
    setViewMatrix(matrixScale(2.0));
    onSpecial(GLUT_KEY_HOME, 0, 0);
    std::printf("home view identity %d\n", viewMatrix() == Matrix() ? 1 : 0);
    onSpecial(GLUT_KEY_F10, 0, 0);
  }

  // Each info page's key, a frame, and what the page shown holds: its first line, or for the
  // pages whose text depends on the driver and the clock, whether it has the form it should.
  void pages() {
    for (const char key : std::string("!@#$%^")) {
      onKeyboard(static_cast<unsigned char>(key), 0, 0);
      onPreDisplay();
      onDisplay();
      const std::string info = settingText("tarnel.display.info");
      int page = 0;
      while (page < static_cast<int>(pageRows().size()) && info != pageRows()[page].name) ++page;
      const std::string& text = pageText(static_cast<Page>(page));
      std::string shown = text.substr(0, text.find('\n'));
      if (page == pageOpenGL) shown = text.empty() ? "empty" : "driver text";
      if (page == pageFrameRate) {
        const bool form = text.rfind("Preview ", 0) == 0 && text.size() > 12 &&
                          text.compare(text.size() - 4, 4, " fps") == 0;
        shown = form ? "Preview <rate> fps" : text;
      }
      if (page == pageAdjacent) {
        shown =
            text == adjacencyPageText(shape()) && !text.empty() ? "the selection's matrices" : text;
      }
      std::printf("%c %s: %s\n", key, info.c_str(), shown.c_str());
    }
  }

  std::string settingText(const char* path) {
    const ReferenceCountPtr<VekField> field = find(settings(), path);
    // The value, without the comment that follows a number.
    return field ? field->text().substr(0, field->text().find('\t')) : "-";
  }

  std::string scenario_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(
        stderr,
        "usage: viewer_probe models|commands|frames|large|verify|save|soak|depth|special|pages\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  GlutMaster::openWindow(std::make_unique<ProbeViewer>(argv[1]));
  GlutMaster::mainLoop();
  return 0;
}
