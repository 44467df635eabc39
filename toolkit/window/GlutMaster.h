// The process-wide dispatcher between GLUT's callbacks and the objects it calls: GlutTimer, the
// base of whatever takes part in idle processing and timers, and GlutWindowBase, a GLUT window
// with its event slots.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTMASTER_H
#define TARNEL_TOOLKIT_WINDOW_GLUTMASTER_H

#include <memory>
#include <string>

// Base of every object that takes part in the dispatcher's idle processing and timers.
class GlutTimer {
 public:
  GlutTimer() = default;
  GlutTimer(const GlutTimer&) = delete;
  GlutTimer& operator=(const GlutTimer&) = delete;

  // Leaves idle processing and forgets its timers, so the dispatcher never calls a
  // destroyed object.
  virtual ~GlutTimer();
  // Called once per idle step while this object is in idle processing.
  virtual void onIdle() {}
  // A hook for subclasses; the toolkit itself never triggers it.
  virtual void onTick() {}
  // Called once for each startTimer, with its value.
  virtual void onTimer(int /*value*/) {}
  // Called just before onIdle, to make whatever onIdle acts on current.
  virtual void prepareIdle() {}
  // Called just before onTimer.
  virtual void prepareTimer() {}

  // Joins or leaves the dispatcher's idle processing.
  void setIdle(bool on);
  bool idle() const { return idle_; }
  // onTimer(value) once, after at least milliseconds.
  void startTimer(unsigned int milliseconds, int value);

 private:
  friend class GlutMaster;

  bool idle_ = false;
};

// What the dispatcher knows of a window: the GLUT window's record (its number, the geometry and
// display mode it is created with, its title and the modifier keys of the last event) and the
// event slots it forwards to. GlutWindow builds the toolkit's window with its defaults on it.
class GlutWindowBase : public GlutTimer {
 public:
  // Nothing happens in GLUT until the dispatcher opens it; displayMode holds GLUT_RGBA,
  // GLUT_DOUBLE, ... bits.
  GlutWindowBase(std::string title, int width, int height, int x, int y, int displayMode);
  // Only the dispatcher may delete an opened window; any other deletion stops the process
  // with a message rather than letting the dispatcher delete it a second time.
  ~GlutWindowBase() override;

  virtual void onOpen() {}
  virtual void onClose() {}
  virtual void onDisplay() {}
  virtual void onKeyboard(unsigned char /*key*/, int /*x*/, int /*y*/) {}
  virtual void onKeyboardUp(unsigned char /*key*/, int /*x*/, int /*y*/) {}
  virtual void onSpecial(int /*key*/, int /*x*/, int /*y*/) {}
  virtual void onSpecialUp(int /*key*/, int /*x*/, int /*y*/) {}
  virtual void onMouse(int /*button*/, int /*state*/, int /*x*/, int /*y*/) {}
  virtual void onMotion(int /*x*/, int /*y*/) {}
  virtual void onPassiveMotion(int /*x*/, int /*y*/) {}
  virtual void onEntry(int /*state*/) {}
  virtual void onMenu(int /*value*/) {}
  virtual void onReshape(int /*width*/, int /*height*/) {}
  virtual void onVisibility(int /*state*/) {}
  // Every display event runs onPreDisplay, onDisplay and onPostDisplay in that order.
  virtual void onPreDisplay() {}
  virtual void onPostDisplay() {}

  // Whether a GLUT window exists for this object.
  bool isOpen() const { return number_ > 0; }
  // The GLUT window number, -1 while there is none.
  int number() const { return number_; }
  // The recorded size: the one asked for at construction or by the dispatcher's reshape, or
  // the size of the last reshape event a subclass recorded.
  int width() const { return width_; }
  int height() const { return height_; }
  // Modifier keys held at the last key or mouse event.
  bool shift() const { return shift_; }
  bool ctrl() const { return ctrl_; }
  bool alt() const { return alt_; }

 protected:
  // The recorded position: the one asked for at construction or by the dispatcher's position.
  int x() const { return x_; }
  int y() const { return y_; }
  // Records the size GLUT reports in a reshape event.
  void recordSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  friend class GlutMaster;

  int number_ = -1;
  bool shift_ = false;
  bool ctrl_ = false;
  bool alt_ = false;
  int x_;
  int y_;
  int width_;
  int height_;
  int displayMode_;
  std::string title_;
};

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
  static void openWindow(GlutWindowBase* w);
  // The same, with the hand-over of ownership written in the type. Handing over a
  // window the dispatcher already owns is a programming error: it stops the process
  // with a message instead of leaving two owners.
  static void openWindow(std::unique_ptr<GlutWindowBase> w);
  // Queues w's onClose, its deletion and the destruction of its GLUT window. Only
  // opened windows are closed, each once however often it is asked. The close that
  // leaves no window ends the process with status 1.
  static void closeWindow(GlutWindowBase* w);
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
  static void position(GlutWindowBase* w, int x, int y);
  static void reshape(GlutWindowBase* w, int width, int height);
  static void setCursor(GlutWindowBase* w, int cursor);
  static void postRedisplay(GlutWindowBase* w);
  static void swapBuffers(GlutWindowBase* w);
  static int get(GlutWindowBase* w, int state);
  static void fullScreen(GlutWindowBase* w);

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
  friend class GlutWindowBase;
  // Called by every window's destructor. A window the dispatcher still owns is being
  // deleted by someone else (it lived on the stack or in a smart pointer): the
  // dispatcher would delete it a second time, so the process stops with a message.
  static void destroying(const GlutWindowBase* w);
  static void initialise();
  static void openStep(int);
  static void closeStep(int);
  static void idleStep();
  static void timerStep(int id);
  // Forgets the timers that t has started: t is being destroyed.
  static void stopTimers(const GlutTimer* t);
  static GlutWindowBase* current();
  // The modifier flags of w from GLUT's state of the event being delivered.
  static void refreshModifiers(GlutWindowBase* w);
  // Makes w's GLUT window current; false, and nothing done, when there is none.
  static bool select(GlutWindowBase* w);
};

#endif
