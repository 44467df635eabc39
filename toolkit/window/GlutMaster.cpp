// The process-wide dispatcher between GLUT's callbacks and the timers and windows it calls.
#include "toolkit/window/GlutMaster.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct DispatcherState {
  std::vector<GlutTimer*> idleList;
  // Started timers by the id that GLUT hands back: the object and its value.
  std::map<int, std::pair<GlutTimer*, int>> timers;
  int nextTimer = 0;
  // Timers waiting for the menus to close: the object and its value.
  std::vector<std::pair<GlutTimer*, int>> afterMenus;
  bool menusInUse = false;
  std::deque<GlutWindowBase*> openQueue;
  std::deque<GlutWindowBase*> closeQueue;
  std::map<int, std::unique_ptr<GlutWindowBase>> windows;
  bool initialised = false;
};

// Built on first use and never destroyed: timers and windows with static storage
// leave the idle list from their destructors at process exit, after any state
// destroyed at exit would be gone. Windows still open at exit are not deleted.
DispatcherState& state() {
  static DispatcherState* const theState = new DispatcherState;
  return *theState;
}

bool contains(const std::deque<GlutWindowBase*>& queue, const GlutWindowBase* w) {
  return std::find(queue.begin(), queue.end(), w) != queue.end();
}

// The table entry of w, found by object: a window closed by the window manager has
// lost its GLUT number but keeps its entry until the close step.
std::map<int, std::unique_ptr<GlutWindowBase>>::iterator entryOf(const GlutWindowBase* w) {
  auto& windows = state().windows;
  return std::find_if(windows.begin(), windows.end(),
                      [w](const auto& entry) { return entry.second.get() == w; });
}

}  // namespace

GlutTimer::~GlutTimer() {
  GlutMaster::setIdle(this, false);
  GlutMaster::stopTimers(this);
}

void GlutTimer::setIdle(bool on) {
  GlutMaster::setIdle(this, on);
}

void GlutTimer::startTimer(unsigned int milliseconds, int value) {
  GlutMaster::startTimer(this, milliseconds, value);
}

GlutWindowBase::GlutWindowBase(std::string title, int width, int height, int x, int y,
                               int displayMode)
    : x_(x),
      y_(y),
      width_(width),
      height_(height),
      displayMode_(displayMode),
      title_(std::move(title)) {}

GlutWindowBase::~GlutWindowBase() {
  GlutMaster::destroying(this);
}

// GLUT sees an empty command line: the programs' own options never reach it.
void GlutMaster::initialise() {
  DispatcherState& s = state();
  if (s.initialised) return;
  static char programName[] = "";
  static char* arguments[] = {programName, nullptr};
  int count = 1;
  glutInit(&count, arguments);
  // freeglut would end the process itself when the window manager closes a window,
  // without onClose; instead such a close arrives at closeCallback.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutMenuStatusFunc(menuStatusCallback);
  s.initialised = true;
}

void GlutMaster::openWindow(GlutWindowBase* w) {
  DispatcherState& s = state();
  // A window on its way to deletion is not brought back: it would be owned twice.
  if (w == nullptr || contains(s.closeQueue, w)) return;
  if (w->number_ == -1) {
    initialise();
    glutInitDisplayMode(static_cast<unsigned int>(w->displayMode_));
    glutInitWindowSize(w->width_, w->height_);
    glutInitWindowPosition(w->x_, w->y_);
    w->number_ = glutCreateWindow(w->title_.c_str());
  }
  if (s.windows.count(w->number_) == 0) {
    s.windows.emplace(w->number_, std::unique_ptr<GlutWindowBase>(w));
    glutDisplayFunc(displayCallback);
    // Idle processing is one setting for the whole process: set it as the idle list
    // needs it, for objects that asked before GLUT existed too, rather than switching
    // it off for objects already registered.
    glutIdleFunc(s.idleList.empty() ? nullptr : idleStep);
    glutKeyboardFunc(keyboardCallback);
    glutKeyboardUpFunc(keyboardUpCallback);
    glutSpecialFunc(specialCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutMotionFunc(motionCallback);
    glutMouseFunc(mouseCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutEntryFunc(entryCallback);
    glutReshapeFunc(reshapeCallback);
    glutVisibilityFunc(visibilityCallback);
    // freeglut's window-manager close and its own destruction share this callback.
    glutCloseFunc(closeCallback);
  }
  s.openQueue.push_back(w);
  glutTimerFunc(0, openStep, 0);
}

void GlutMaster::openWindow(std::unique_ptr<GlutWindowBase> w) {
  if (w == nullptr) return;
  if (entryOf(w.get()) != state().windows.end()) {
    std::fprintf(stderr,
                 "GlutMaster::openWindow: window \"%s\" is already owned by the dispatcher.\n",
                 w->title_.c_str());
    std::abort();
  }
  openWindow(w.release());
}

void GlutMaster::destroying(const GlutWindowBase* w) {
  if (entryOf(w) == state().windows.end()) return;
  std::fprintf(stderr,
               "GlutWindow \"%s\" deleted while the dispatcher owns it: a window handed to "
               "GlutMaster::openWindow is deleted by the dispatcher after its onClose.\n",
               w->title_.c_str());
  std::abort();
}

void GlutMaster::openStep(int) {
  auto& queue = state().openQueue;
  while (!queue.empty()) {
    GlutWindowBase* w = queue.front();
    select(w);
    w->onOpen();
    // onOpen may have closed or reopened windows, but the queue's front is still w:
    // closes only remove entries in the close step, opens append.
    queue.pop_front();
  }
}

void GlutMaster::closeWindow(GlutWindowBase* w) {
  DispatcherState& s = state();
  // Only owned windows are deleted, and a window queued twice would be deleted twice.
  if (w == nullptr || entryOf(w) == s.windows.end() || contains(s.closeQueue, w)) return;
  s.closeQueue.push_back(w);
  glutTimerFunc(0, closeStep, 0);
}

void GlutMaster::closeStep(int) {
  DispatcherState& s = state();
  while (!s.closeQueue.empty()) {
    GlutWindowBase* w = s.closeQueue.front();
    const int number = w->number_;
    select(w);
    w->onClose();
    s.closeQueue.pop_front();
    s.openQueue.erase(std::remove(s.openQueue.begin(), s.openQueue.end(), w), s.openQueue.end());
    auto entry = entryOf(w);
    assert(entry != s.windows.end() && "GlutMaster::closeStep: queued window not owned");
    std::unique_ptr<GlutWindowBase> owned = std::move(entry->second);
    s.windows.erase(entry);
    owned.reset();
    // Zero or less: the window manager has destroyed the GLUT window already.
    if (number > 0) glutDestroyWindow(number);
  }
  // The process ends here, not from a later timer: freeglut leaves its loop as soon as
  // it has no window, and tears down GLUT and the GL driver before any timer could run.
  if (s.windows.empty()) std::exit(1);
}

void GlutMaster::closeCallback() {
  GlutWindowBase* w = current();
  if (w == nullptr) return;
  // freeglut destroys the GLUT window as soon as this returns: from now on the object
  // has none, and its onClose runs later from the close step.
  w->number_ = -1;
  closeWindow(w);
}

bool GlutMaster::pending() {
  const DispatcherState& s = state();
  return !s.openQueue.empty() || !s.closeQueue.empty();
}

void GlutMaster::mainLoop() {
  if (state().windows.empty()) return;
  initialise();
  glutMainLoop();
  // freeglut returns only when it has no window left, and the program has nothing more
  // to do then.
  std::exit(1);
}

void GlutMaster::setIdle(GlutTimer* t, bool on) {
  if (t == nullptr) return;
  DispatcherState& s = state();
  auto& list = s.idleList;
  const bool listed = std::find(list.begin(), list.end(), t) != list.end();
  if (on && !listed) {
    list.push_back(t);
    if (s.initialised) glutIdleFunc(idleStep);
  } else if (!on && listed) {
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
    if (list.empty() && s.initialised) glutIdleFunc(nullptr);
  }
  t->idle_ = on;
}

// Handlers may add objects to the idle list, remove them or delete them. The walk goes
// over a copy, and an entry that has left the list meanwhile is skipped; objects added
// during the walk have their first turn at the next step.
void GlutMaster::idleStep() {
  const std::vector<GlutTimer*> walk = state().idleList;
  for (GlutTimer* t : walk) {
    const auto& list = state().idleList;
    if (std::find(list.begin(), list.end(), t) == list.end()) continue;
    t->prepareIdle();
    t->onIdle();
  }
}

void GlutMaster::startTimer(GlutTimer* t, unsigned int milliseconds, int value) {
  if (t == nullptr) return;
  DispatcherState& s = state();
  initialise();
  const int id = ++s.nextTimer;
  s.timers.emplace(id, std::make_pair(t, value));
  glutTimerFunc(milliseconds, timerStep, id);
}

void GlutMaster::timerStep(int id) {
  auto& timers = state().timers;
  const auto entry = timers.find(id);
  if (entry == timers.end()) return;
  const auto [t, value] = entry->second;
  // Erased first: the handler may start its next timer.
  timers.erase(entry);
  t->prepareTimer();
  t->onTimer(value);
}

void GlutMaster::stopTimers(const GlutTimer* t) {
  auto& timers = state().timers;
  for (auto entry = timers.begin(); entry != timers.end();) {
    entry = entry->second.first == t ? timers.erase(entry) : std::next(entry);
  }
  auto& waiting = state().afterMenus;
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [t](const auto& entry) { return entry.first == t; }),
                waiting.end());
}

void GlutMaster::startTimerAfterMenus(GlutTimer* t, int value) {
  if (t == nullptr) return;
  DispatcherState& s = state();
  if (s.menusInUse) {
    s.afterMenus.emplace_back(t, value);
  } else {
    startTimer(t, 0, value);
  }
}

bool GlutMaster::menusInUse() {
  return state().menusInUse;
}

void GlutMaster::menuStatusCallback(int status, int, int) {
  DispatcherState& s = state();
  s.menusInUse = status == GLUT_MENU_IN_USE;
  if (s.menusInUse) return;
  // From timers rather than from here: GLUT may still be closing its menus when it reports.
  const std::vector<std::pair<GlutTimer*, int>> waiting = std::move(s.afterMenus);
  s.afterMenus.clear();
  for (const auto& [t, value] : waiting) startTimer(t, 0, value);
}

GlutWindowBase* GlutMaster::current() {
  const auto& windows = state().windows;
  const auto entry = windows.find(glutGetWindow());
  return entry == windows.end() ? nullptr : entry->second.get();
}

bool GlutMaster::select(GlutWindowBase* w) {
  if (w == nullptr || !w->isOpen()) return false;
  glutSetWindow(w->number_);
  return true;
}

void GlutMaster::position(GlutWindowBase* w, int x, int y) {
  if (!select(w)) return;
  glutPositionWindow(x, y);
  w->x_ = x;
  w->y_ = y;
}

void GlutMaster::reshape(GlutWindowBase* w, int width, int height) {
  if (!select(w)) return;
  glutReshapeWindow(width, height);
  w->width_ = width;
  w->height_ = height;
}

void GlutMaster::setCursor(GlutWindowBase* w, int cursor) {
  if (select(w)) glutSetCursor(cursor);
}

void GlutMaster::postRedisplay(GlutWindowBase* w) {
  if (select(w)) glutPostRedisplay();
}

void GlutMaster::swapBuffers(GlutWindowBase* w) {
  if (select(w)) glutSwapBuffers();
}

int GlutMaster::get(GlutWindowBase* w, int state) {
  return select(w) ? glutGet(static_cast<GLenum>(state)) : 0;
}

void GlutMaster::fullScreen(GlutWindowBase* w) {
  if (select(w)) glutFullScreen();
}

void GlutMaster::refreshModifiers(GlutWindowBase* w) {
  const int modifiers = glutGetModifiers();
  w->shift_ = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
  w->ctrl_ = (modifiers & GLUT_ACTIVE_CTRL) != 0;
  w->alt_ = (modifiers & GLUT_ACTIVE_ALT) != 0;
}

void GlutMaster::displayCallback() {
  if (GlutWindowBase* w = current()) {
    w->onPreDisplay();
    w->onDisplay();
    w->onPostDisplay();
  }
}

void GlutMaster::keyboardCallback(unsigned char key, int x, int y) {
  if (GlutWindowBase* w = current()) {
    refreshModifiers(w);
    w->onKeyboard(key, x, y);
  }
}

void GlutMaster::keyboardUpCallback(unsigned char key, int x, int y) {
  if (GlutWindowBase* w = current()) {
    refreshModifiers(w);
    w->onKeyboardUp(key, x, y);
  }
}

void GlutMaster::specialCallback(int key, int x, int y) {
  if (GlutWindowBase* w = current()) {
    refreshModifiers(w);
    w->onSpecial(key, x, y);
  }
}

void GlutMaster::specialUpCallback(int key, int x, int y) {
  if (GlutWindowBase* w = current()) {
    refreshModifiers(w);
    w->onSpecialUp(key, x, y);
  }
}

void GlutMaster::mouseCallback(int button, int state, int x, int y) {
  if (GlutWindowBase* w = current()) {
    refreshModifiers(w);
    w->onMouse(button, state, x, y);
  }
}

void GlutMaster::motionCallback(int x, int y) {
  if (GlutWindowBase* w = current()) w->onMotion(x, y);
}

void GlutMaster::passiveMotionCallback(int x, int y) {
  if (GlutWindowBase* w = current()) w->onPassiveMotion(x, y);
}

void GlutMaster::entryCallback(int state) {
  if (GlutWindowBase* w = current()) w->onEntry(state);
}

void GlutMaster::reshapeCallback(int width, int height) {
  if (GlutWindowBase* w = current()) w->onReshape(width, height);
}

void GlutMaster::visibilityCallback(int state) {
  if (GlutWindowBase* w = current()) w->onVisibility(state);
}

void GlutMaster::menuCallback(int value) {
  if (GlutWindowBase* w = current()) w->onMenu(value);
}
