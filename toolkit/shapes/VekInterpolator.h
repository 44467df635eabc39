// Animations driven by a stopwatch, and the one that turns a matrix about an axis.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKINTERPOLATOR_H
#define TARNEL_TOOLKIT_SHAPES_VEKINTERPOLATOR_H

#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/VekShape.h"
#include "toolkit/shapes/VekStopwatch.h"

// An animation whose draw, called once per displayed frame, advances it by the
// time since the previous frame.
class VekInterpolator : public VekShape {
 public:
  VekInterpolator();

  // Runs with the given period in seconds, once or in a loop, from now.
  void start(double period, bool loop);
  // Runs again from now with the period and loop flag it had.
  void resume();
  // Stops, and marks the shape expired so its container drops it.
  void stop();

  bool active() const { return active_; }
  bool& active() { return active_; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  double period() const { return period_; }
  double& period() { return period_; }

 protected:
  bool active_ = false;
  bool loop_ = false;
  VekStopwatch stopwatch_;
  double period_ = 0.0;
};

// Turns the target matrix about the axis through center, one full turn per period.
// The stopwatch restarts every frame, so each frame turns by the share of a turn
// that the time since the previous frame is of the period, whatever the frame
// rate. Once, not in a loop, it stops at the first frame that took longer than the
// period.
class VekInterpolatorRotation : public VekInterpolator {
 public:
  // The matrix is borrowed and must outlive the interpolator.
  explicit VekInterpolatorRotation(Matrix* target);

  // Does nothing unless active, with a period other than 0, a non-zero axis and a
  // target. Draws nothing in GL.
  void draw() override;

  const Vector& axis() const { return axis_; }
  Vector& axis() { return axis_; }
  void setAxis(const Vector& axis) { axis_ = axis; }
  const Vector& center() const { return center_; }
  Vector& center() { return center_; }
  void setCenter(const Vector& center) { center_ = center; }

 private:
  Matrix* target_;
  Vector axis_ = VectorY;
  Vector center_ = VectorZero;
};

#endif
