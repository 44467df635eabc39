// Colour and depth histograms of the finished frame, sampled from the frame buffer and drawn
// over the lower half of the viewport.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKFRAMEHISTOGRAMS_H
#define TARNEL_TOOLKIT_SHAPES_VEKFRAMEHISTOGRAMS_H

#include "toolkit/shapes/VekHistogram.h"
#include "toolkit/shapes/VekShape.h"

// Red, green and blue histograms of 256 bins over the byte values, and a depth
// histogram of 100 bins over [0, 1]; all hidden at first.
class VekFrameHistograms : public VekShape {
 public:
  VekFrameHistograms();

  // Samples the current viewport into the displayed histograms, then draws them over
  // the viewport's lower half: red, green, blue, depth. The depth histogram takes
  // about 4096 depth values, the colour histograms about 8192 pixels, evenly spaced
  // in reading order. With no histogram displayed it reads and draws nothing.
  void draw() override;

  // Distance between sampled pixels when about 2^log2Samples of pixels are taken:
  // 1 up to 2^log2Samples - 1 pixels, otherwise pixels >> log2Samples.
  static int sampleStep(int pixels, int log2Samples);

  VekHistogram& red() { return red_; }
  VekHistogram& green() { return green_; }
  VekHistogram& blue() { return blue_; }
  VekHistogram& depth() { return depth_; }
  // The display flags, for settings and menus.
  bool& rBuffer() { return red_.display(); }
  bool& gBuffer() { return green_.display(); }
  bool& bBuffer() { return blue_.display(); }
  bool& zBuffer() { return depth_.display(); }

 private:
  void sample();

  VekHistogram red_;
  VekHistogram green_;
  VekHistogram blue_;
  VekHistogram depth_;
};

#endif
