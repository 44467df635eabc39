// Millisecond stopwatch on a monotonic clock, and the global animation clock that can be frozen.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKSTOPWATCH_H
#define TARNEL_TOOLKIT_SHAPES_VEKSTOPWATCH_H

#include <iosfwd>

// Measures time since its last restart. While the global clock is frozen, a
// stopwatch restarted then measures the frozen clock, which moves only by
// advanceClock, so animations advance by fixed steps whatever the frame time.
class VekStopwatch {
 public:
  // Starts at once; report null.
  VekStopwatch();
  // Writes seconds() followed by " sec." and a line end to the report stream, if set.
  ~VekStopwatch();
  VekStopwatch(const VekStopwatch&) = delete;
  VekStopwatch& operator=(const VekStopwatch&) = delete;

  // Starts again from now: from the frozen time while the clock is frozen, else
  // from the real clock.
  void restart();

  // Elapsed seconds. A stopwatch remembers whether it was restarted while the clock
  // was frozen. If so, and the clock is still frozen, it reads the frozen clock, so
  // an animation that restarts its stopwatch every frame sees exactly the 40 ms
  // that each idle step adds (0.040 after advanceClock(40)). Otherwise it reads the
  // real clock since its restart, so a stopwatch that is never restarted (the
  // frame-rate meter) keeps real time across freezing and thawing, and one started
  // frozen and read after the thaw never goes negative.
  double seconds() const;

  // Elapsed milliseconds: the frozen time minus the start while the clock is
  // frozen, else the real clock minus the start.
  int ticks() const;

  // Clock value, in milliseconds, taken at the last restart.
  int start() const { return start_; }

  std::ostream* report() const { return report_; }
  // The stream is borrowed and must outlive the stopwatch.
  void setReport(std::ostream* report) { report_ = report; }

 private:
  int start_ = 0;
  std::ostream* report_ = nullptr;
  // Real clock at the last restart, whatever the frozen state.
  int realStart_ = 0;
  bool startedFrozen_ = false;
};

// The real clock: milliseconds since the process first read it, steady and monotonic.
int clockMilliseconds();

// Freezes the global animation clock at the real time, unless it is already frozen,
// and counts the nesting. Returns the frozen time.
int freezeClock();
// Undoes one freezeClock; the clock runs again when every freeze is undone. A thaw
// without a freeze does nothing, so an unbalanced call cannot leave the clock frozen.
void thawClock();
// Moves the frozen time forward by the given milliseconds.
void advanceClock(unsigned int milliseconds);

bool clockFrozen();
// Time of the frozen clock in milliseconds; meaningful while clockFrozen().
int frozenTime();

#endif
