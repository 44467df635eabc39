// Accumulation of the CSG statistics over frames and the fixed layout of their report.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "csg/model/CsgStatistics.h"

namespace {

// Splits on newlines. std::getline gives no extra empty row for a newline at the very end, so a
// trailing newline cannot be seen in the result.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST(CsgStatisticsTest, FreshReportHasSamplesZeroAndEmptyValues) {
  CsgStatistics stats;
  stats.reset();
  const std::string report = stats.report();
  // Checked on the raw text, because lines() would return the same rows with or without a final
  // newline.
  EXPECT_NE(report.back(), '\n');
  const auto rows = lines(report);
  // One row for the samples and one for each of the 16 labels below, so label i stands in row i +
  // 1.
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0], "Samples:                     0");
  const char* labels[] = {"Subtractions:",
                          "Intesections:",
                          "Depth Complexity:",
                          "Front Depth Complexity:",
                          "Back  Depth Complexity:",
                          "Stencil Buffer K-Bits:",
                          "Depth   Buffer Bits:",
                          "Depth   Buffer Clears:",
                          "Depth   Buffer Reads:",
                          "Depth   Buffer Writes:",
                          "Stencil Buffer Bits:",
                          "Stencil Buffer Clears:",
                          "Stencil Buffer Reads:",
                          "Stencil Buffer Writes:",
                          "Encode Time:",
                          "Draw Time:"};
  for (int i = 0; i < 16; ++i) {
    std::string expected = labels[i];
    // Pads the label with blanks to 24 columns. The row of an inactive statistic is this and one
    // more space, with no figures after it.
    expected.resize(24, ' ');
    EXPECT_EQ(rows[i + 1], expected + " ") << i;
  }
}

TEST(CsgStatisticsTest, InactiveStatisticsCountFramesButPrintNothing) {
  CsgStatistics stats;
  stats.reset();
  for (int frame = 0; frame < 3; ++frame) {
    stats.beginFrame();
    stats.endFrame();
  }
  const auto rows = lines(stats.report());
  EXPECT_EQ(rows[0], "Samples:                     3");
  EXPECT_EQ(rows[1], "Subtractions:            ");
}

TEST(CsgStatisticsTest, LastMinMaxAndMeanOfEachKind) {
  CsgStatistics stats;
  stats.reset();
  // Set after reset(), which turns the active flags off again.
  stats.subtractions.active = true;
  stats.depthReads.active = true;
  stats.drawTime.active = true;
  for (int v : {2, 5, 3}) {
    stats.beginFrame();
    // Adding works because beginFrame() zeroes an active value. Without that the frames would
    // record 2, 7 and 10 instead of 2, 5 and 3.
    stats.subtractions.value += v;
    stats.depthReads.value += static_cast<unsigned>(v);
    stats.drawTime.value += v;
    stats.endFrame();
  }
  const auto rows = lines(stats.report());
  // The columns are last, minimum, maximum and mean: 3, 2, 5 and (2 + 5 + 3) / 3 = 3.33.
  EXPECT_EQ(rows[1], "Subtractions:                  3       2       5       3.33");
  // The same figures, but this kind prints two decimals in all four columns, not just in the mean.
  EXPECT_EQ(rows[9], "Depth   Buffer Reads:          3.00       2.00       5.00       3.33");
  EXPECT_EQ(rows[16], "Draw Time:                     3       2       5       3.33");
}

TEST(CsgStatisticsTest, BeginFrameClearsOnlyActiveValues) {
  CsgStatistics stats;
  stats.reset();
  // Left inactive, so this 7 has to survive beginFrame(), while the active one next to it is
  // cleared.
  stats.subtractions.value = 7;
  stats.intersections.value = 7;
  stats.intersections.active = true;
  stats.beginFrame();
  EXPECT_EQ(stats.subtractions.value, 7);
  EXPECT_EQ(stats.intersections.value, 0);
}

TEST(CsgStatisticsTest, SignedAndUnsignedExtremes) {
  CsgStatistics stats;
  stats.reset();
  stats.encodeTime.active = true;
  stats.stencilWrites.active = true;
  // A negative time must stay the minimum; a large unsigned count must stay the maximum
  // and must not wrap the sum.
  for (int frame = 0; frame < 2; ++frame) {
    stats.beginFrame();
    stats.encodeTime.value = frame == 0 ? -4 : 6;
    stats.stencilWrites.value = frame == 0 ? 4000000000u : 1u;
    stats.endFrame();
  }
  EXPECT_EQ(stats.encodeTime.min, -4);
  EXPECT_EQ(stats.encodeTime.max, 6);
  EXPECT_EQ(stats.stencilWrites.max, 4000000000u);
  // A minimum that started from 0 would stay there, since neither frame's count is below 1.
  EXPECT_EQ(stats.stencilWrites.min, 1u);
  // (4000000000 + 1) / 2. This sum still fits in 32 unsigned bits; the next test goes beyond them.
  EXPECT_DOUBLE_EQ(stats.stencilWrites.mean(), 2000000000.5);
  stats.reset();
  EXPECT_FALSE(stats.encodeTime.active);
  EXPECT_EQ(stats.stencilWrites.count, 0);
}

// Sums are 64-bit: a benchmark of many frames passes 2^31 (signed) and 2^32 (unsigned)
// long before its mean stops making sense, and a 32-bit sum would wrap there.
TEST(CsgStatisticsTest, SumsPastThirtyTwoBitsKeepTheMean) {
  CsgStatistics stats;
  stats.reset();
  stats.drawTime.active = true;
  stats.stencilWrites.active = true;
  for (int frame = 0; frame < 3; ++frame) {
    stats.beginFrame();
    // Each value fits its own 32-bit type; only the sums outgrow it.
    stats.drawTime.value = 2000000000;
    stats.stencilWrites.value = 4000000000u;
    stats.endFrame();
  }
  EXPECT_EQ(stats.drawTime.sum, 6000000000LL);
  EXPECT_DOUBLE_EQ(stats.drawTime.mean(), 2000000000.0);
  // Wrapped at 2^32 this would be 3410065408, and the mean about 1136688469.
  EXPECT_EQ(stats.stencilWrites.sum, 12000000000ULL);
  EXPECT_DOUBLE_EQ(stats.stencilWrites.mean(), 4000000000.0);
}

}  // namespace
