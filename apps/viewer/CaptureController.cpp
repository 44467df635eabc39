// One idle step of the automatic captures.
#include "apps/viewer/CaptureController.h"

#include "toolkit/window/GlutWindow.h"

// Takes one off every positive count while active and returns the matching menu values in a fixed
// order, colorCRC adding none; the call that brings the last count to 0 sets done and clears
// active, ending the run.
std::vector<int> CaptureController::step() {
  std::vector<int> captures;
  if (!active) {
    return captures;
  }
  bool counted = false;
  if (color >= 1) {
    --color;
    counted = true;
    captures.push_back(GlutWindow::menuSaveColor);
  }
  if (depth > 0) {
    --depth;
    counted = true;
    captures.push_back(GlutWindow::menuSaveDepth);
  }
  if (stencil > 0) {
    --stencil;
    counted = true;
    captures.push_back(GlutWindow::menuSaveStencil);
  }
  if (colorCRC > 0) {
    --colorCRC;
    counted = true;
  }
  if (counted && color == 0 && depth == 0 && stencil == 0 && colorCRC == 0) {
    done = true;
    active = false;
  }
  return captures;
}
