// Histogram counting, colour maps and rotation interpolators, without GL.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/fields/VekFields.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekColorMap.h"
#include "toolkit/shapes/VekHistogram.h"
#include "toolkit/shapes/VekInterpolator.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

// Checks histogram counting, colour map lookup and rotation interpolation through their results
// alone, so no window or frame buffer is needed. The histogram tests feed samples by value or by
// bin index and compare bins, outside count and total, which have to stay consistent through
// resizing, resetting and halving. The colour map tests insert keys out of order and look up
// blends between neighbours. The interpolator tests share one frozen clock: each starts a
// rotation, advances the clock by hand, then draws, and the draw multiplies the turn into the
// target matrix.
constexpr double kPi = 3.141592653589793;

TEST(VekHistogramTest, Defaults) {
  VekHistogram h;
  EXPECT_EQ("histogram", h.name());
  EXPECT_EQ(VekColor(1.0, 1.0, 0.0, 1.0), h.color());
  EXPECT_EQ(0.0, h.min());
  EXPECT_EQ(1.0, h.max());
  EXPECT_EQ(0, h.size());
  EXPECT_TRUE(h.cumulative());
  EXPECT_TRUE(h.line());
  EXPECT_EQ(0u, h.maxBin());
}

// With four bins over 0 to 1, 0.3 lands at 1.2 and so in bin 1, and 0.99 at 3.96 in bin 3. The
// upper limit is exclusive: 1.0 lands at 4, past the last bin. -0.1 lands at -0.4, which must be
// rejected before truncation would turn it into bin 0.
TEST(VekHistogramTest, ValuesFallIntoBinsOrOutside) {
  VekHistogram h;
  h.setSize(4);
  for (double x : {0.0, 0.3, 0.99, 1.0, -0.1}) h.addValue(x);
  EXPECT_EQ((std::vector<unsigned int>{1, 1, 0, 1}), h.bins());
  EXPECT_EQ(2u, h.outside());
  EXPECT_EQ(5u, h.total());
  EXPECT_EQ(1u, h.maxBin());
  h.addIndex(3);
  h.addIndex(4);
  h.addIndex(-1);
  // maxBin is the largest count, not the index of a bin: bin 3 now holds two samples.
  EXPECT_EQ(2u, h.maxBin());
  EXPECT_EQ(4u, h.outside());
}

TEST(VekHistogramTest, OddValuesAndRangesCountOutside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double min, max, x;
  };
  // An empty range gives a position of +-inf or NaN, which has no bin; far values
  // give positions beyond the int range.
  const Case cases[] = {{0, 1, nan},    {0, 1, inf}, {0, 1, -inf}, {0, 1, 1e300},
                        {0, 1, -1e300}, {2, 2, 2},   {2, 2, 3},    {3, 1, 0.5}};
  // The reversed range 3 to 1 puts 0.5 at (0.5 - 3) / (1 - 3) = 1.25 of the range, beyond the last
  // bin.
  for (const Case& c : cases) {
    VekHistogram h;
    h.setSize(4);
    h.setMin(c.min);
    h.setMax(c.max);
    h.addValue(c.x);
    EXPECT_EQ(1u, h.outside()) << c.min << " " << c.max << " " << c.x;
    EXPECT_EQ(0u, h.maxBin()) << c.min << " " << c.max << " " << c.x;
  }
}

TEST(VekHistogramTest, ChangedSizeResetsAtTheNextSample) {
  VekHistogram h;
  h.setSize(2);
  h.addIndex(1);
  h.addIndex(5);
  h.setSize(3);
  // Until a sample arrives the old bins stay readable at their old length, so size() and
  // bins().size() can differ.
  EXPECT_EQ(2u, h.bins().size());
  h.addValue(0.9);
  EXPECT_EQ((std::vector<unsigned int>{0, 0, 1}), h.bins());
  EXPECT_EQ(1u, h.total());
  EXPECT_EQ(0u, h.outside());
  h.setSize(-3);
  h.reset();
  EXPECT_EQ(0, h.size());
  EXPECT_TRUE(h.bins().empty());
  // With no bins at all, a sample still counts, as outside.
  h.addValue(0.5);
  EXPECT_EQ(1u, h.outside());
}

// Counts set directly, to reach the halving point without four billion samples.
class PrimedHistogram : public VekHistogram {
 public:
  // The size is taken from the bins, because a mismatch would make the next sample reset
  // everything. The caller must pass a total equal to the bins plus outside.
  void prime(unsigned int total, std::vector<unsigned int> bins, unsigned int outside) {
    size_ = static_cast<int>(bins.size());
    bins_ = std::move(bins);
    total_ = total;
    outside_ = outside;
  }
};

// The primed counts add up to UINT_MAX - 1, so one more sample brings the total to UINT_MAX and
// everything is halved after that sample is counted. For index 0, bin 0 goes from 3000000002 to
// 1500000001 and outside rounds down from 294967293 to 147483646. Index 2 has no bin, so it makes
// outside even and bin 0 rounds down instead. Either way the halved parts still add up to INT_MAX.
TEST(VekHistogramTest, CountsHalveInsteadOfWrapping) {
  for (int index : {0, 2}) {
    PrimedHistogram h;
    h.prime(UINT_MAX - 1, {3000000001u, 1000000000u}, 294967293u);
    h.addIndex(index);
    EXPECT_EQ(static_cast<unsigned int>(INT_MAX), h.total()) << index;
    EXPECT_EQ((std::vector<unsigned int>{index == 0 ? 1500000001u : 1500000000u, 500000000u}),
              h.bins())
        << index;
    EXPECT_EQ(index == 0 ? 147483646u : 147483647u, h.outside()) << index;
    h.addIndex(1);
    EXPECT_EQ(static_cast<unsigned int>(INT_MAX) + 1u, h.total());
  }
}

TEST(VekHistogramTest, Settings) {
  VekHistogram h;
  std::ostringstream out;
  h.settings()->write(out, "");
  std::vector<std::string> names;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    std::string name = line.substr(0, line.find(':'));
    // The search starts after the "histogram." prefix, so a field written as several dotted
    // components is cut back to its own name, and the check below collapses the repeats into one
    // entry.
    name = name.substr(0, name.find('.', std::string("histogram.").size()));
    if (names.empty() || names.back() != name) names.push_back(name);
  }
  EXPECT_EQ((std::vector<std::string>{"histogram.display", "histogram.line", "histogram.color",
                                      "histogram.min", "histogram.max", "histogram.size",
                                      "histogram.cumulative", "histogram.reset"}),
            names);
}

TEST(VekHistogramTest, SettingsChangeTheHistogram) {
  VekHistogram h;
  h.setSize(4);
  h.addIndex(2);
  const ReferenceCountPtr<VekFields> fields = h.settings();
  const ReferenceCountPtr<VekField> root(fields);
  EXPECT_TRUE(setValue(root, "histogram.size", "8"));
  EXPECT_TRUE(setValue(root, "histogram.display", "false"));
  EXPECT_EQ(8, h.size());
  EXPECT_FALSE(h.visible());
  // A new size written through the settings leaves the old counts until a sample or a reset.
  EXPECT_EQ(1u, h.total());
  // Writing this field is a trigger; the text itself does not matter.
  EXPECT_TRUE(setValue(root, "histogram.reset", "anything"));
  EXPECT_EQ(0u, h.total());
  EXPECT_EQ(8u, h.bins().size());
}

VekColor grey(double level) {
  return VekColor(level, level, level, level);
}

// Keys may repeat, so four inserts give four entries. An empty map answers opaque black.
TEST(VekColorMapTest, InsertKeepsKeysInOrder) {
  VekColorMap map;
  EXPECT_EQ(VekColor(0.0, 0.0, 0.0, 1.0), map.lookup(0.5));
  map.insert(0, grey(0.0));
  map.insert(2, grey(0.2));
  map.insert(1, grey(0.1));
  map.insert(1, grey(0.15));
  ASSERT_EQ(4, map.size());
  EXPECT_EQ(0, map.key(0));
  EXPECT_EQ(1, map.key(1));
  EXPECT_EQ(1, map.key(2));
  EXPECT_EQ(2, map.key(3));
  // The later of two equal keys comes second: just above 1 blends from it.
  EXPECT_NEAR(0.15 + 0.05 * 0.5, map.lookup(1.5).red(), 1e-12);
  // Below 1 the blend runs towards the earlier of the equal keys: halfway from 0.0 to 0.1. Swapped
  // duplicates would give 0.075.
  EXPECT_NEAR(0.05, map.lookup(0.5).red(), 1e-12);
  map.clear();
  EXPECT_EQ(0, map.size());
}

TEST(VekColorMapTest, Lookup) {
  VekColorMap map;
  map.insert(kPi, VekColor(0.0, 0.0, 1.0, 0.0));
  map.insert(0.0, VekColor(1.0, 0.5, 0.0, 1.0));
  struct Case {
    double key;
    VekColor expected;
  };
  // Keys outside the map take the nearest end colour, and alpha blends like the other channels. At
  // a quarter of the way, red is 0.75 and blue 0.25.
  const Case cases[] = {
      {kPi / 2, VekColor(0.5, 0.25, 0.5, 0.5)}, {-1.0, VekColor(1.0, 0.5, 0.0, 1.0)},
      {0.0, VekColor(1.0, 0.5, 0.0, 1.0)},      {kPi, VekColor(0.0, 0.0, 1.0, 0.0)},
      {10.0, VekColor(0.0, 0.0, 1.0, 0.0)},     {kPi / 4, VekColor(0.75, 0.375, 0.25, 0.75)},
  };
  for (const Case& c : cases) {
    const VekColor got = map.lookup(c.key);
    EXPECT_NEAR(c.expected.red(), got.red(), 1e-12) << c.key;
    EXPECT_NEAR(c.expected.green(), got.green(), 1e-12) << c.key;
    EXPECT_NEAR(c.expected.blue(), got.blue(), 1e-12) << c.key;
    EXPECT_NEAR(c.expected.alpha(), got.alpha(), 1e-12) << c.key;
  }
}

::testing::AssertionResult near(const Matrix& expected, const Matrix& actual, double tolerance) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(expected[i] - actual[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "element " << i << ": " << actual[i] << " instead of " << expected[i];
  }
  return ::testing::AssertionSuccess();
}

// The interpolator measures the frozen clock, which moves only when told to.
class VekInterpolatorTest : public ::testing::Test {
 protected:
  void SetUp() override { freezeClock(); }
  // The clock is shared, so it has to run again for whatever test comes next.
  void TearDown() override { thawClock(); }
};

TEST_F(VekInterpolatorTest, TurnsByTheShareOfThePeriod) {
  struct Case {
    unsigned int milliseconds;
    double degrees;
    bool stillActive;
  };
  // Ten seconds per turn is 36 degrees per second. Exactly one period is still active; one
  // millisecond more expires it. The angle is not cut off at a full turn: a single late draw at 25
  // seconds turns 900 degrees.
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
    // The slow one draws at frames 4, 9, up to 24, so its last draw falls on the same instant as
    // the fast one's. Both have then covered 25 * 40 ms, one second or 36 degrees, about the
    // default y axis.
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
  // An untouched target would also keep the centre in place, so this makes sure the quarter turn
  // really happened.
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
  // All but noTarget share one matrix, so a turn by any of them would show in the single
  // comparison below.
  for (VekInterpolatorRotation* spin : {&notStarted, &noPeriod, &noAxis, &noTarget}) spin->draw();
  EXPECT_EQ(MatrixIdentity, target);
  // Twice the period has passed, yet a draw that has no axis to turn about does not expire the
  // interpolator.
  EXPECT_TRUE(noAxis.active());
  EXPECT_FALSE(noAxis.expired());
  // Stopped, then resumed: it runs again from the resume.
  noAxis.setAxis(VectorY);
  noAxis.stop();
  EXPECT_TRUE(noAxis.expired());
  noAxis.resume();
  advanceClock(2500);
  noAxis.draw();
  // 2.5 of 10 seconds is a quarter turn, applied to a target that was still the identity.
  EXPECT_TRUE(near(matrixRotate(VectorY, 90), target, 1e-9));
}

}  // namespace
