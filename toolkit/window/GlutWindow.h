// Base class of every window: geometry, GLUT operations, event handlers with defaults.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTWINDOW_H
#define TARNEL_TOOLKIT_WINDOW_GLUTWINDOW_H

#include <GL/glut.h>

#include <string>

#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutMenu.h"

// A window is created with new, opened with open() and from then on owned by the
// dispatcher (GlutMaster), which deletes it after its onClose. Every operation that
// needs the GLUT window does nothing before open() and once GLUT has destroyed it.
// The defaults: Tab toggles full screen, Esc, q and Q close the window, the menu value
// menuClose closes it, F9, F10 and F11 and the menu values menuSaveColor,
// menuSaveStencil and menuSaveDepth save the colour, stencil and depth buffers, a
// reshape sets the GL viewport, and a double-buffered window swaps buffers after each
// display. Subclasses pass what they do not handle on to these defaults.
class GlutWindow : public GlutWindowBase {
 public:
  // Menu value that closes the window from any of its menus.
  static constexpr int menuClose = 0xFF00;
  // Menu values that save the colour, stencil and depth buffers from any of its menus.
  static constexpr int menuSaveColor = 0xFF01;
  static constexpr int menuSaveStencil = 0xFF02;
  static constexpr int menuSaveDepth = 0xFF03;

  // Nothing happens in GLUT until open(); displayMode holds GLUT_RGBA, GLUT_DOUBLE, ... bits.
  GlutWindow(const std::string& title, int width, int height, int x, int y, int displayMode);

  // Each default below posts a redisplay.
  void onIdle() override;
  void onTick() override;
  void onTimer(int value) override;
  // Both make this window's GLUT window current.
  void prepareIdle() override;
  void prepareTimer() override;

  void onKeyboard(unsigned char key, int x, int y) override;
  void onSpecial(int key, int x, int y) override;
  void onMenu(int value) override;
  void onReshape(int width, int height) override;
  void onPostDisplay() override;

  // Creates the GLUT window now; onOpen follows from the main loop.
  void open();
  // Queues the close; the dispatcher runs onClose and deletes this object later.
  void close();
  // Move or resize the GLUT window and record the new geometry.
  void position(int x, int y);
  void reshape(int width, int height);
  void setCursor(int cursor);
  // The GLUT cursor of this window, 0 without a GLUT window.
  int cursor();
  void postRedisplay();
  void swapBuffers();

  // The capture count formatted "%08d" followed by suffix; the count goes up by one, and
  // from the largest int it wraps to 0. Captures and a subclass's exports share this numbering.
  std::string nextCaptureName(const std::string& suffix);
  // Each draws the frame again with onPreDisplay and onDisplay (no post-display step, no
  // swap), so that a view changed since the last frame is the one captured, then writes one buffer
  // of the current GL viewport to the next capture name with ".ppm" in the current directory:
  // colour as P6, stencil and depth as P5. False when the file could not be written; the count has
  // gone up all the same.
  bool saveColorBuffer();
  bool saveStencilBuffer();
  bool saveDepthBuffer();
  // The number of the next capture or export file; settings may bind it.
  int& captureCount() { return captureCount_; }
  int captureCount() const { return captureCount_; }

  // Full screen keeps the recorded position and size (those asked for by the
  // constructor or by position and reshape, not where the user dragged the window)
  // and leaving it restores them.
  void enterFullScreen();
  void leaveFullScreen();
  void toggleFullScreen();
  bool isFullScreen() const { return fullScreen_; }

  VekViewport& viewport() { return viewport_; }
  const VekViewport& viewport() const { return viewport_; }
  GlutMenu& leftMenu() { return leftMenu_; }
  GlutMenu& rightMenu() { return rightMenu_; }

 private:
  VekViewport viewport_;
  GlutMenu leftMenu_{GLUT_LEFT_BUTTON};
  GlutMenu rightMenu_{GLUT_RIGHT_BUTTON};
  bool doubleBuffered_;
  int captureCount_ = 0;
  bool fullScreen_ = false;
  int savedX_ = 0;
  int savedY_ = 0;
  int savedWidth_ = 0;
  int savedHeight_ = 0;
};

#endif
