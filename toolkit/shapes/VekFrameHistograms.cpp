// Colour and depth histograms of the finished frame, sampled from the frame buffer and drawn
// over the lower half of the viewport.
#include "toolkit/shapes/VekFrameHistograms.h"

#include <GL/gl.h>

#include <cstddef>

#include "toolkit/color/VekColorTable.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"

namespace {

// Samples taken: about 2^12 depth values and 2^13 colour pixels.
constexpr int kDepthSamplesLog2 = 12;
constexpr int kColourSamplesLog2 = 13;

void setUp(VekHistogram& histogram, const VekColor& color, int bins, double max) {
  histogram.setColor(color);
  histogram.display() = false;
  histogram.setSize(bins);
  histogram.setMax(max);
  histogram.setLine(true);
}

}  // namespace

VekFrameHistograms::VekFrameHistograms() : VekShape(true) {
  setUp(red_, namedColors::red, 256, 256.0);
  setUp(green_, namedColors::green, 256, 256.0);
  // Each byte value gets its own bin: over [0, 256), the value 255 gives position 255 and stays in
  // the last bin. With a max of 255 it would count as outside.
  setUp(blue_, namedColors::blue, 256, 256.0);
  // The max handed back here is the histogram's default of 1.0, so a depth of exactly 1.0 counts
  // as outside, not in the last bin.
  setUp(depth_, namedColors::white, 100, depth_.max());
}

// The step is never 0, so the sampling loops always advance. The shift rounds down, so more
// samples than asked may be taken: 307200 pixels >> 12 gives step 75 and 4096 samples, but 8191
// pixels give step 1 and 8191 samples.
int VekFrameHistograms::sampleStep(int pixels, int log2Samples) {
  return pixels < (1 << log2Samples) ? 1 : pixels >> log2Samples;
}

void VekFrameHistograms::sample() {
  if (depth_.visible()) {
    depth_.reset();
    const VekFrameBufferZ<float, GL_FLOAT> depths;
    const int step = sampleStep(depths.size(), kDepthSamplesLog2);
    for (int i = 0; i < depths.size(); i += step) depth_.addValue(depths.data()[i]);
  }
  // One read of the frame feeds all three colours, so a hidden one is counted along with a visible
  // one.
  if (red_.visible() || green_.visible() || blue_.visible()) {
    red_.reset();
    green_.reset();
    blue_.reset();
    const VekFrameBufferRGB colours;
    const int step = sampleStep(colours.size(), kColourSamplesLog2);
    for (int i = 0; i < colours.size(); i += step) {
      const unsigned char* pixel = colours.data() + static_cast<std::size_t>(i) * 3;
      red_.addValue(pixel[0]);
      green_.addValue(pixel[1]);
      blue_.addValue(pixel[2]);
    }
  }
}

void VekFrameHistograms::draw() {
  // Sampling comes first, while the viewport is still whole and the graphs are not yet in the
  // frame they would otherwise be counted from.
  sample();
  const VekAttribScope viewportBit(GL_VIEWPORT_BIT);
  VekViewport lowerHalf(true);
  lowerHalf.height /= 2;
  lowerHalf.apply();
  for (VekHistogram* histogram : {&red_, &green_, &blue_, &depth_}) {
    if (histogram->visible()) histogram->draw();
  }
}
