// The stopwatch and the frozen animation clock it reads.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <sstream>
#include <thread>

#include "toolkit/shapes/VekStopwatch.h"

namespace {

// Leaves the global clock running, whatever a test did to it.
class VekStopwatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (clockFrozen()) {
      thawClock();
    }
  }
};

TEST_F(VekStopwatchTest, StopwatchRestartedFrozenAdvancesByTheFrozenSteps) {
  freezeClock();
  VekStopwatch stopwatch;
  EXPECT_EQ(stopwatch.start(), frozenTime());
  EXPECT_EQ(stopwatch.ticks(), 0);
  // Real time passing does not move a frozen stopwatch.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  EXPECT_EQ(stopwatch.ticks(), 0);
  EXPECT_EQ(stopwatch.seconds(), 0.0);
  advanceClock(40);
  EXPECT_EQ(stopwatch.ticks(), 40);
  EXPECT_DOUBLE_EQ(stopwatch.seconds(), 0.040);
  // An animation restarts every frame and sees 40 ms per idle step.
  stopwatch.restart();
  advanceClock(40);
  EXPECT_EQ(stopwatch.ticks(), 40);
  EXPECT_DOUBLE_EQ(stopwatch.seconds(), 0.040);
}

TEST_F(VekStopwatchTest, StopwatchMeasuresAcrossAFrozenTimeThatWrapped) {
  freezeClock();
  advanceClock(1000);
  VekStopwatch stopwatch;
  // The frozen time passes the int range and wraps; the elapsed time does not.
  advanceClock(static_cast<unsigned int>(INT_MAX));
  EXPECT_LT(frozenTime(), stopwatch.start());
  EXPECT_EQ(stopwatch.ticks(), INT_MAX);
  EXPECT_DOUBLE_EQ(stopwatch.seconds(), INT_MAX * 0.001);
}

TEST_F(VekStopwatchTest, FreezesNestAndAnUnbalancedThawIsHarmless) {
  EXPECT_FALSE(clockFrozen());
  const int first = freezeClock();
  advanceClock(100);
  // A nested freeze keeps the frozen time.
  EXPECT_EQ(freezeClock(), first + 100);
  thawClock();
  EXPECT_TRUE(clockFrozen());
  thawClock();
  EXPECT_FALSE(clockFrozen());
  thawClock();
  EXPECT_FALSE(clockFrozen());
  // After the extra thaw a single freeze is undone by a single thaw.
  freezeClock();
  EXPECT_TRUE(clockFrozen());
  thawClock();
  EXPECT_FALSE(clockFrozen());
}

TEST_F(VekStopwatchTest, NeverRestartedStopwatchKeepsRealTimeAcrossAFreeze) {
  VekStopwatch meter;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  freezeClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Both phases count although the clock froze in between; a frozen reading would
  // stop near 0.020.
  EXPECT_GE(meter.seconds(), 0.050);
  EXPECT_LT(meter.seconds(), 10.0);
  thawClock();
  EXPECT_GE(meter.seconds(), 0.050);
}

TEST_F(VekStopwatchTest, StopwatchStartedFrozenReadsRealTimeAfterTheThaw) {
  freezeClock();
  VekStopwatch stopwatch;
  // Far ahead of the real clock, as after many quick idle steps.
  advanceClock(100000);
  thawClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(stopwatch.seconds(), 0.020);
  EXPECT_LT(stopwatch.seconds(), 10.0);
}

TEST_F(VekStopwatchTest, RunningStopwatchMeasuresRealTime) {
  VekStopwatch stopwatch;
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_GE(stopwatch.ticks(), 25);
  EXPECT_GE(stopwatch.seconds(), 0.025);
  EXPECT_LT(stopwatch.seconds(), 10.0);
  stopwatch.restart();
  EXPECT_LT(stopwatch.ticks(), 25);
}

TEST_F(VekStopwatchTest, StopwatchReportsItsSecondsWhenDestroyed) {
  std::ostringstream report;
  freezeClock();
  {
    VekStopwatch stopwatch;
    stopwatch.setReport(&report);
    advanceClock(250);
  }
  EXPECT_EQ(report.str(), "0.25 sec.\n");
  {
    VekStopwatch silent;
    advanceClock(250);
  }
  EXPECT_EQ(report.str(), "0.25 sec.\n");
}

}  // namespace
