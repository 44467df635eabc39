// Base of every object that can take part in the dispatcher's idle processing and timers.
#include "toolkit/window/GlutTimer.h"

#include "toolkit/window/GlutMaster.h"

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
