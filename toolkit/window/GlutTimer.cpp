// Base of every object that can take part in the dispatcher's idle processing.
#include "toolkit/window/GlutTimer.h"

#include "toolkit/window/GlutMaster.h"

GlutTimer::~GlutTimer() {
  GlutMaster::setIdle(this, false);
}

void GlutTimer::setIdle(bool on) {
  GlutMaster::setIdle(this, on);
}
