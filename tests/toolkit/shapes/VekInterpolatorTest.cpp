// Rotation interpolators on the frozen animation clock.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekInterpolator.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

constexpr double kPi = 3.141592653589793;

::testing::AssertionResult near(const Matrix& expected, const Matrix& actual, double tolerance) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(expected[i] - actual[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "element " << i << ": " << actual[i] << " instead of " << expected[i];
  }
  // Reached only when all 16 elements agree within the absolute tolerance; the first one that
  // differs ends the loop and is named in the failure.
  return ::testing::AssertionSuccess();
}

// The interpolator measures the frozen clock, which moves only when told to.
class VekInterpolatorTest : public ::testing::Test {
 protected:
  // Freezes nest, so each test needs exactly one thaw to hand the clock back running.
  void SetUp() override { freezeClock(); }
  void TearDown() override { thawClock(); }
};

TEST_F(VekInterpolatorTest, TurnsByTheShareOfThePeriod) {
  struct Case {
    unsigned int milliseconds;
    double degrees;
    bool stillActive;
  };
  // The angle is elapsed time / period * 360, so 1000 ms of 10 s give 36 degrees. At exactly 10000
  // ms the rotation is still active; it ends only beyond the period, and the last step is not cut
  // off at a full turn: 25 s give 900 degrees.
  const Case cases[] = {{0, 0, true},       {1000, 36, true},        {5000, 180, true},
                        {10000, 360, true}, {10001, 360.036, false}, {25000, 900, false}};
  for (const Case& c : cases) {
    Matrix target;
    VekInterpolatorRotation spin(&target);
    spin.setAxis(Vector(1.0, 2.0, 3.0));
    spin.start(10.0, false);
    advanceClock(c.milliseconds);
    spin.draw();
    EXPECT_TRUE(near(matrixRotate(Vector(1.0, 2.0, 3.0), c.degrees), target, 1e-9))
        << c.milliseconds;
    EXPECT_EQ(c.stillActive, spin.active()) << c.milliseconds;
    EXPECT_EQ(!c.stillActive, spin.expired()) << c.milliseconds;
  }
}

TEST_F(VekInterpolatorTest, FramesAddUpWhateverTheirRate) {
  Matrix fast;
  Matrix slow;
  VekInterpolatorRotation fastSpin(&fast);
  VekInterpolatorRotation slowSpin(&slow);
  fastSpin.start(10.0, true);
  slowSpin.start(10.0, true);
  for (int frame = 0; frame < 25; ++frame) {
    advanceClock(40);
    fastSpin.draw();
    // The slow one draws in frames 4, 9, 14, 19 and 24, turning 7.2 degrees for each 200 ms. Its
    // last draw falls in the last frame, so both have used up the same 1000 ms, or 36 degrees.
    if (frame % 5 == 4) slowSpin.draw();
  }
  EXPECT_TRUE(near(matrixRotate(VectorY, 36), fast, 1e-9));
  EXPECT_TRUE(near(matrixRotate(VectorY, 36), slow, 1e-9));
  // A looping interpolator outlives a frame longer than its period.
  advanceClock(30000);
  fastSpin.draw();
  EXPECT_TRUE(fastSpin.active());
}

TEST_F(VekInterpolatorTest, CenterStaysWhereItIs) {
  Matrix target;
  VekInterpolatorRotation spin(&target);
  spin.setCenter(Vector(2.0, 0.0, -1.0));
  spin.setAxis(Vector(0.0, 1.0, 1.0));
  spin.start(4.0, true);
  advanceClock(1000);
  spin.draw();
  const Vector moved = target * Vector(2.0, 0.0, -1.0);
  EXPECT_NEAR(2.0, moved.x, 1e-12);
  EXPECT_NEAR(0.0, moved.y, 1e-12);
  EXPECT_NEAR(-1.0, moved.z, 1e-12);
  // The centre would also stay put if nothing turned, so this makes sure that the quarter turn did
  // happen.
  EXPECT_FALSE(near(MatrixIdentity, target, 0.5));
}

TEST_F(VekInterpolatorTest, IdleWithoutPeriodAxisTargetOrStart) {
  Matrix target;
  VekInterpolatorRotation notStarted(&target);
  notStarted.period() = 10.0;
  VekInterpolatorRotation noPeriod(&target);
  noPeriod.start(0.0, false);
  VekInterpolatorRotation noAxis(&target);
  noAxis.setAxis(VectorZero);
  noAxis.start(10.0, false);
  VekInterpolatorRotation noTarget(nullptr);
  noTarget.start(10.0, false);
  advanceClock(20000);
  // Three of them share one target, so a turn by any of these would show in it. The fourth has no
  // matrix to write to and must survive the draw.
  for (VekInterpolatorRotation* spin : {&notStarted, &noPeriod, &noAxis, &noTarget}) spin->draw();
  EXPECT_EQ(MatrixIdentity, target);
  // Without an axis, draw() does not even end the run, although 20 s have passed of a 10 s period.
  EXPECT_TRUE(noAxis.active());
  EXPECT_FALSE(noAxis.expired());
  // Stopped, then resumed: it runs again from the resume.
  noAxis.setAxis(VectorY);
  noAxis.stop();
  EXPECT_TRUE(noAxis.expired());
  noAxis.resume();
  advanceClock(2500);
  // 2500 ms of the 10 s period make the quarter turn expected below.
  noAxis.draw();
  EXPECT_TRUE(near(matrixRotate(VectorY, 90), target, 1e-9));
}

}  // namespace
