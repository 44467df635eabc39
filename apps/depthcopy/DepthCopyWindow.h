// The window of pellux: draws a depth ramp, copies its depth with glCopyPixels and shows
// which pixels survived the copy.
#ifndef TARNEL_APPS_DEPTHCOPY_DEPTHCOPYWINDOW_H
#define TARNEL_APPS_DEPTHCOPY_DEPTHCOPYWINDOW_H

#include <string>

#include "toolkit/text/VekFontAscii.h"
#include "toolkit/text/VekTextOverlay.h"
#include "toolkit/window/GlutWindow.h"

// The text box of the window: what the colours mean, then the driver description and
// the date line, each given as the caller read them.
std::string depthCopyText(const std::string& driver, const std::string& date);

// A square filling the current viewport, seen with identity matrices: its window depth
// runs from 0 (near) along the top edge to 1 (far) along the bottom edge.
void drawDepthRamp();

// The first part of the test in the window viewport v, with identity matrices and the
// depth test on: clears colour and depth, draws the ramp in grey into the left half and
// copies the left half's depth into the right half with glCopyPixels (depth test not
// equal, so every copied depth but the far plane is written, in the raster colour red).
// Leaves the depth function at GL_NOTEQUAL, the current colour blue and v as the viewport.
void drawAndCopyDepthRamp(const VekViewport& v);
// The whole test: the first part, then the ramp in green into the right half with the
// depth test equal, so only pixels whose copied depth is exact turn green. Leaves the
// depth function at GL_EQUAL, the current colour green and v as the viewport.
void drawDepthCopyTest(const VekViewport& v);

// The left half shows a grey ramp whose depth runs from the near plane at the top to the
// far plane at the bottom. Its depth is copied into the right half, where the ramp is
// drawn again with an equality depth test: green where the copied depth is exactly what
// rasterisation gives, red where the copy changed it. Everything else is the base
// window's: Tab, Esc and q, F9 to F11, and the left-button menu built here.
class DepthCopyWindow : public GlutWindow {
 public:
  DepthCopyWindow();

  // Loads the font, writes the text box, builds the menu and sets the depth state.
  void onOpen() override;
  void onDisplay() override;

 private:
  VekFontAscii font_;
  VekTextOverlay textBox_;
};

#endif
