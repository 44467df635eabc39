// The frame-rate meter's ring of time stamps.
#include "apps/viewer/FrameRateMeter.h"

void FrameRateMeter::frame(double seconds) {
  ++frames_;
  stamps_[next_] = seconds;
  next_ = (next_ + 1) % ringSize;
  if (stored_ < ringSize) {
    ++stored_;
  }
  if (stored_ < 2 || seconds - lastUpdate_ < period) {
    return;
  }
  lastUpdate_ = seconds;
  const double oldest = stamps_[stored_ < ringSize ? 0 : next_];
  const double span = (seconds - oldest) / (stored_ - 1);
  // Frames stamped within one clock tick give no rate; keep the last one.
  if (span > 0.0) {
    secondsPerFrame_ = span;
    framesPerSecond_ = 1.0 / span;
  }
}
