// Frames per second over the last few frames, updated a few times a second.
#ifndef TARNEL_APPS_VIEWER_FRAMERATEMETER_H
#define TARNEL_APPS_VIEWER_FRAMERATEMETER_H

class FrameRateMeter {
 public:
  // Counts one frame drawn at time seconds (a steady clock). Once two frames are known
  // and period seconds have passed since the last update, the rate becomes the mean
  // over the stored frames.
  void frame(double seconds);

  int frames() const { return frames_; }
  double secondsPerFrame() const { return secondsPerFrame_; }
  double framesPerSecond() const { return framesPerSecond_; }

  static constexpr int ringSize = 7;
  static constexpr double period = 0.2;

 private:
  double stamps_[ringSize] = {};
  // Stamps stored, at most ringSize; next_ is where the next one goes.
  int stored_ = 0;
  int next_ = 0;
  int frames_ = 0;
  double lastUpdate_ = 0.0;
  double secondsPerFrame_ = 0.0;
  double framesPerSecond_ = 0.0;
};

#endif
