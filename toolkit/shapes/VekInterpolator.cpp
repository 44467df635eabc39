// Animations driven by a stopwatch, and the one that turns a matrix about an axis.
#include "toolkit/shapes/VekInterpolator.h"

VekInterpolator::VekInterpolator() : VekShape(true) {}

void VekInterpolator::start(double period, bool loop) {
  period_ = period;
  loop_ = loop;
  active_ = true;
  stopwatch_.restart();
}

void VekInterpolator::resume() {
  active_ = true;
  stopwatch_.restart();
}

void VekInterpolator::stop() {
  active_ = false;
  expired_ = true;
}

VekInterpolatorRotation::VekInterpolatorRotation(Matrix* target) : target_(target) {}

void VekInterpolatorRotation::draw() {
  if (!active_ || period_ == 0.0 || axis_ == VectorZero || target_ == nullptr) return;
  const double t = stopwatch_.seconds();
  // Moved so that center sits at the origin, turned, and moved back: center stays put.
  const Matrix step = matrixTranslate(-center_) * matrixRotate(axis_, t / period_ * 360.0) *
                      matrixTranslate(center_);
  *target_ *= step;
  stopwatch_.restart();
  if (t > period_ && !loop_) stop();
}
