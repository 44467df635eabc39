// The process-wide dispatcher between GLUT's callbacks and the window objects.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTMASTER_H
#define TARNEL_TOOLKIT_WINDOW_GLUTMASTER_H

#include <memory>

class GlutTimer;
class GlutWindow;

// All state is per process; there are no GlutMaster objects. Opening and closing are
// deferred to zero-delay GLUT timers so that a handler may close its own window; the
// dispatcher owns every opened window and deletes it after its onClose. The process
// ends with status 1 once the last window is gone.
class GlutMaster {
 public:
  GlutMaster() = delete;

  // Creates w's GLUT window (initialising GLUT first) and queues its onOpen, which
  // runs from the main loop with the window current. w must come from new: from now
  // on the dispatcher owns it. A window queued for closing is not opened again.
  static void openWindow(GlutWindow* w);
  // The same, with the hand-over of ownership written in the type. Handing over a
  // window the dispatcher already owns is a programming error: it stops the process
  // with a message instead of leaving two owners.
  static void openWindow(std::unique_ptr<GlutWindow> w);
  // Queues w's onClose, its deletion and the destruction of its GLUT window. Only
  // opened windows are closed, each once however often it is asked. The close that
  // leaves no window ends the process with status 1.
  static void closeWindow(GlutWindow* w);
  // Adds t to or removes it from idle processing; null does nothing.
  static void setIdle(GlutTimer* t, bool on);
  // Calls t's prepareTimer and onTimer(value) once, from the main loop, after at least
  // milliseconds. An object destroyed before then is not called. Null does nothing.
  static void startTimer(GlutTimer* t, unsigned int milliseconds, int value);
  // Calls t's prepareTimer and onTimer(value) once, from a zero-delay timer, when no menu
  // is in use: right away when none is, otherwise after GLUT reports the menus closed.
  // Null does nothing.
  static void startTimerAfterMenus(GlutTimer* t, int value);
  // True from GLUT's report that a menu has opened until its report that menus are closed.
  // GLUT refuses to change any menu in between.
  static bool menusInUse();
  // True while an open or a close is still to run.
  static bool pending();
  // With at least one window, runs GLUT's main loop and never returns; otherwise
  // returns at once.
  static void mainLoop();

  // Per-window GLUT operations. Each makes w's GLUT window current first, and does
  // nothing when w is null or has no GLUT window (get then returns 0).
  static void position(GlutWindow* w, int x, int y);
  static void reshape(GlutWindow* w, int width, int height);
  static void setCursor(GlutWindow* w, int cursor);
  static void postRedisplay(GlutWindow* w);
  static void swapBuffers(GlutWindow* w);
  static int get(GlutWindow* w, int state);
  static void fullScreen(GlutWindow* w);

  // The functions registered with GLUT. Each forwards the event to the object of the
  // current GLUT window and drops it when there is none. Keyboard and mouse events
  // first set the object's shift, ctrl and alt flags from glutGetModifiers.
  static void displayCallback();
  static void keyboardCallback(unsigned char key, int x, int y);
  static void keyboardUpCallback(unsigned char key, int x, int y);
  static void specialCallback(int key, int x, int y);
  static void specialUpCallback(int key, int x, int y);
  static void mouseCallback(int button, int state, int x, int y);
  static void motionCallback(int x, int y);
  static void passiveMotionCallback(int x, int y);
  static void entryCallback(int state);
  static void reshapeCallback(int width, int height);
  static void visibilityCallback(int state);
  // Registered by GlutMenu for every GLUT menu; GLUT makes the window in which the
  // menu was used current.
  static void menuCallback(int value);
  // GLUT's report that menus are in use (GLUT_MENU_IN_USE) or not any more.
  static void menuStatusCallback(int status, int x, int y);
  // The window manager's close of a GLUT window: routed through closeWindow so that
  // onClose runs. Also called for the windows the dispatcher destroys itself, which
  // are no longer in the table by then.
  static void closeCallback();

 private:
  friend class GlutTimer;
  friend class GlutWindow;
  // Called by every window's destructor. A window the dispatcher still owns is being
  // deleted by someone else (it lived on the stack or in a smart pointer): the
  // dispatcher would delete it a second time, so the process stops with a message.
  static void destroying(const GlutWindow* w);
  static void initialise();
  static void openStep(int);
  static void closeStep(int);
  static void idleStep();
  static void timerStep(int id);
  // Forgets the timers that t has started: t is being destroyed.
  static void stopTimers(const GlutTimer* t);
  static GlutWindow* current();
  // The modifier flags of w from GLUT's state of the event being delivered.
  static void refreshModifiers(GlutWindow* w);
  // Makes w's GLUT window current; false, and nothing done, when there is none.
  static bool select(GlutWindow* w);
};

#endif
