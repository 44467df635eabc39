// Runs the viewer window through a scenario named on the command line, as GLUT's menu and
// key callbacks would, and prints what it finds; ViewerGLTest reads the report.
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/CsgViewer.h"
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

  // Every model entry, each exported as a POV-Ray scene.
  void models() {
    for (int value = firstBuiltInModel; value < firstBuiltInModel + builtInModelCount; ++value) {
      onMenu(value);
      std::printf("%d ", value);
      report();
      onMenu(menuSavePovray);
    }
  }

  // Selections, algorithms and the ortho keys.
  void commands() {
    report();
    onMenu(2);
    report();
    onKeyboard('0', 0, 0);
    onKeyboard('2', 0, 0);
    report();
    onMenu(17);  // the first primitive of Gadget's 17 trees
    report();
    onMenu(17 + 4);  // past the last primitive: nothing changes
    report();
    onMenu(menuAlgorithm + csgModeGoldfeather);
    report();
    shape().setSolid(false);
    onMenu(menuAlgorithm + csgModeScs);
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
    onMenu(menuCullFaces);
    onKeyboard('/', 0, 0);
    onKeyboard('?', 0, 0);
    onKeyboard(' ', 0, 0);
    onKeyboard(' ', 0, 0);
    onMenu(menuRealTime);
    onMenu(menuRealTime);
  }

  // Colour captures 0 to 4: SCS; a button held with Fast Manipulation on; released; then
  // two frames with random orientations.
  void frames() {
    onMenu(menuAlgorithm + csgModeScs);
    saveColorBuffer();
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    saveColorBuffer();
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    saveColorBuffer();
    setValue(settings(), "tarnel.display.randomOrientation", "true");
    saveColorBuffer();
    saveColorBuffer();
  }

  std::string scenario_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: viewer_probe models|commands|frames\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  (new ProbeViewer(argv[1]))->open();
  GlutMaster::mainLoop();
  return 0;
}
