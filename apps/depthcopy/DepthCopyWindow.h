// The window of pellux: draws a depth ramp, copies its depth with glCopyPixels and shows
// which pixels survived the copy.
#ifndef TARNEL_APPS_DEPTHCOPY_DEPTHCOPYWINDOW_H
#define TARNEL_APPS_DEPTHCOPY_DEPTHCOPYWINDOW_H

#include <string>

#include "toolkit/framebuffer/DepthCopyCheck.h"
#include "toolkit/text/VekFontAscii.h"
#include "toolkit/text/VekTextOverlay.h"
#include "toolkit/window/GlutWindow.h"

// The text box of the window: what the colours mean, then the driver description and
// the date line, each given as the caller read them.
std::string depthCopyText(const std::string& driver, const std::string& date);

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
  // Draws the test and the text box; the first frame also prints the verdict line on
  // standard output.
  void onDisplay() override;

 private:
  VekFontAscii font_;
  VekTextOverlay textBox_;
  bool toldVerdict_ = false;
};

#endif
