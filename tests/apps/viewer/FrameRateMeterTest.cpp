// The frame-rate meter over the stamps of the last frames.
#include <gtest/gtest.h>

#include "apps/viewer/FrameRateMeter.h"

namespace {

TEST(FrameRateMeterTest, RateOverTheLastFrames) {
  FrameRateMeter meter;
  meter.frame(0.0);
  EXPECT_EQ(meter.framesPerSecond(), 0.0);  // one stamp gives no rate
  // Frames 1/16 s apart (exact in binary): updated once 0.2 s have passed.
  for (int i = 1; i <= 3; ++i) meter.frame(0.0625 * i);
  EXPECT_EQ(meter.framesPerSecond(), 0.0);
  meter.frame(0.25);
  EXPECT_EQ(meter.secondsPerFrame(), 0.0625);
  EXPECT_EQ(meter.framesPerSecond(), 16.0);
  // The ring keeps seven stamps: after slower frames the mean spans the last six gaps.
  for (int i = 1; i <= 6; ++i) meter.frame(0.25 + 0.125 * i);
  EXPECT_EQ(meter.secondsPerFrame(), 0.125);
  EXPECT_EQ(meter.frames(), 11);
  // Frames within one clock tick leave the last rate.
  FrameRateMeter same;
  same.frame(1.0);
  same.frame(1.0);
  EXPECT_EQ(same.framesPerSecond(), 0.0);
}

}  // namespace
