// Millisecond stopwatch on a monotonic clock, and the global animation clock that can be frozen.
#include "toolkit/shapes/VekStopwatch.h"

#include <chrono>
#include <ostream>

namespace {

// The one frozen clock of the process: a time and a nesting count, zero at start.
struct FrozenClock {
  int time = 0;
  int count = 0;
};

FrozenClock frozenClock;

// Milliseconds from since to now. Taken modulo 2^32, as clock tick differences are,
// so a frozen time advanced past the int range still gives the elapsed time.
int elapsed(int now, int since) {
  return static_cast<int>(static_cast<unsigned int>(now) - static_cast<unsigned int>(since));
}

}  // namespace

int clockMilliseconds() {
  // Counting from the first read keeps the int range for about 24 days of running,
  // whatever the system's uptime.
  static const std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - epoch)
                              .count());
}

int freezeClock() {
  if (frozenClock.count == 0) {
    frozenClock.time = clockMilliseconds();
  }
  ++frozenClock.count;
  return frozenClock.time;
}

void thawClock() {
  if (frozenClock.count > 0) {
    --frozenClock.count;
  }
}

void advanceClock(unsigned int milliseconds) {
  // Ticks are milliseconds, so the tick factor of the advance is one; the sum wraps
  // like the unsigned arithmetic it is made in.
  frozenClock.time = static_cast<int>(static_cast<unsigned int>(frozenClock.time) + milliseconds);
}

bool clockFrozen() {
  return frozenClock.count != 0;
}

int frozenTime() {
  return frozenClock.time;
}

VekStopwatch::VekStopwatch() {
  restart();
}

VekStopwatch::~VekStopwatch() {
  if (report_ != nullptr) {
    *report_ << seconds() << " sec." << std::endl;
  }
}

void VekStopwatch::restart() {
  realStart_ = clockMilliseconds();
  startedFrozen_ = clockFrozen();
  start_ = startedFrozen_ ? frozenClock.time : realStart_;
}

double VekStopwatch::seconds() const {
  if (startedFrozen_ && clockFrozen()) {
    return elapsed(frozenClock.time, start_) * 0.001;
  }
  return elapsed(clockMilliseconds(), realStart_) * 0.001;
}

int VekStopwatch::ticks() const {
  return elapsed(clockFrozen() ? frozenClock.time : clockMilliseconds(), start_);
}
