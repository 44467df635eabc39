// Probe scenarios for idle processing whose list changes while it is walked, and for timers.
#include <GL/glut.h>

#include <memory>

#include "tests/toolkit/window/Probe.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/GlutWindow.h"

namespace probe {

namespace {

class Named : public GlutTimer {
 public:
  explicit Named(const char* name) : name_(name) {}

 protected:
  const char* name_;
  int calls_ = 0;
};

// Removes itself and the next object from idle processing at its first turn.
class RemovesTwo : public Named {
 public:
  RemovesTwo(const char* name, GlutTimer* next) : Named(name), next_(next) {}
  void onIdle() override {
    say("%s", name_);
    setIdle(false);
    next_->setIdle(false);
  }

 private:
  GlutTimer* next_;
};

class Reporting : public Named {
 public:
  using Named::Named;
  void onIdle() override { say("%s", name_); }
};

// Turn 1 adds a new object and opens a second window; turn 3 deletes the object it
// added, whose turn comes later in the same walk, and leaves idle processing.
class Adds : public Named {
 public:
  using Named::Named;
  void onIdle() override {
    say("%s %d", name_, ++calls_);
    if (calls_ == 1) {
      added_ = new Reporting("added");
      added_->setIdle(true);
      opened_ = new GlutWindow("second", 60, 40, 300, 10, GLUT_RGBA | GLUT_DOUBLE);
      opened_->open();
    } else if (calls_ == 3) {
      delete added_;
      setIdle(false);
    }
  }
  GlutWindow* opened() const { return opened_; }

 private:
  Reporting* added_ = nullptr;
  GlutWindow* opened_ = nullptr;
};

// The window's own turn: reports whether it is current, and closes both windows at
// its third turn.
class IdleWindow : public GlutWindow {
 public:
  explicit IdleWindow(const Adds* adds)
      : GlutWindow("idle", 60, 40, 10, 10, GLUT_RGBA | GLUT_DOUBLE), adds_(adds) {}
  void onOpen() override { say("window onOpen"); }
  void onClose() override { say("window onClose"); }
  void onIdle() override {
    say("window %d current=%d", ++calls_, glutGetWindow() == number());
    if (calls_ == 3) {
      adds_->opened()->close();
      close();
    }
  }

 private:
  const Adds* adds_;
  int calls_ = 0;
};

class TimerReporting : public Named {
 public:
  using Named::Named;
  void onTimer(int value) override { say("%s timer %d", name_, value); }
};

// Reports each timer with whether its window is current; the second timer to fire starts
// another from inside its handler, and that one closes the window. An object of another
// kind has a timer in between, and one deleted before its time is not called.
class TimerWindow : public GlutWindow {
 public:
  TimerWindow() : GlutWindow("timers", 60, 40, 10, 10, GLUT_RGBA | GLUT_DOUBLE) {}
  void onOpen() override {
    say("window onOpen");
    startTimer(60, 1);
    startTimer(20, 2);
    plain_.startTimer(40, 7);
    auto doomed = std::make_unique<TimerReporting>("doomed");
    doomed->startTimer(10, 8);
  }
  void onClose() override { say("window onClose"); }
  void onTimer(int value) override {
    say("window timer %d current=%d", value, glutGetWindow() == number());
    if (value == 1) {
      startTimer(0, 3);
    } else if (value == 3) {
      close();
    }
  }

 private:
  TimerReporting plain_{"plain"};
};

}  // namespace

void timers() {
  (new TimerWindow)->open();
}

// Asked for before GLUT exists: the idle list is [first, second, third, window].
void idle() {
  static Reporting second("second");
  static RemovesTwo first("first", &second);
  static Adds third("third");
  first.setIdle(true);
  second.setIdle(true);
  third.setIdle(true);
  say("idle flags %d%d%d", first.idle(), second.idle(), third.idle());
  auto* window = new IdleWindow(&third);
  window->setIdle(true);
  window->open();
}

}  // namespace probe
