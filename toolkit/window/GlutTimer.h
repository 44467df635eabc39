// Base of every object that can take part in the dispatcher's idle processing and timers.
#ifndef TARNEL_TOOLKIT_WINDOW_GLUTTIMER_H
#define TARNEL_TOOLKIT_WINDOW_GLUTTIMER_H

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

#endif
