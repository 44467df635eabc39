// Histogram counting and settings, without GL.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/fields/VekFields.h"
#include "toolkit/shapes/VekHistogram.h"

namespace {

// With the default range of 0 to 1 and four bins, 0.3 sits at position 1.2 and 0.99 at 3.96, so
// they count in bins 1 and 3. The upper bound itself sits at 4 and has no bin.
TEST(VekHistogramTest, ValuesFallIntoBinsOrOutside) {
  VekHistogram h;
  h.setSize(4);
  for (double x : {0.0, 0.3, 0.99, 1.0, -0.1}) h.addValue(x);
  EXPECT_EQ((std::vector<unsigned int>{1, 1, 0, 1}), h.bins());
  EXPECT_EQ(2u, h.outside());
  // The total includes the samples that fell outside: three binned and two outside.
  EXPECT_EQ(5u, h.total());
  EXPECT_EQ(1u, h.maxBin());
  h.addIndex(3);
  h.addIndex(4);
  h.addIndex(-1);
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
  for (const Case& c : cases) {
    VekHistogram h;
    h.setSize(4);
    h.setMin(c.min);
    h.setMax(c.max);
    h.addValue(c.x);
    // For the reversed range, 0.5 lies at (0.5 - 3) / (1 - 3) = 1.25 of the way, which is past the
    // last bin.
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
  // A new size leaves the old bins readable until the next sample or reset.
  EXPECT_EQ(2u, h.bins().size());
  h.addValue(0.9);
  // The sample first drops all old counts, the outside one included, then lands at 0.9 * 3 = 2.7,
  // in bin 2.
  EXPECT_EQ((std::vector<unsigned int>{0, 0, 1}), h.bins());
  EXPECT_EQ(1u, h.total());
  EXPECT_EQ(0u, h.outside());
  h.setSize(-3);
  h.reset();
  EXPECT_EQ(0, h.size());
  EXPECT_TRUE(h.bins().empty());
  h.addValue(0.5);
  EXPECT_EQ(1u, h.outside());
}

// Counts set directly, to reach the halving point without four billion samples.
class PrimedHistogram : public VekHistogram {
 public:
  // size_ has to match the new bins, or the next sample would take this for a changed size and
  // reset the counts. It is read before the move empties the parameter.
  void prime(unsigned int total, std::vector<unsigned int> bins, unsigned int outside) {
    size_ = static_cast<int>(bins.size());
    bins_ = std::move(bins);
    total_ = total;
    outside_ = outside;
  }
};

TEST(VekHistogramTest, CountsHalveInsteadOfWrapping) {
  for (int index : {0, 2}) {
    PrimedHistogram h;
    // Bins and outside count add up to the total, 4294967294. One more sample brings it to
    // UINT_MAX, and all counts are halved, rounding down: bin 0 goes from 3000000002 to 1500000001
    // when it took the sample, otherwise from 3000000001 to 1500000000.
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
    // The search starts behind "histogram.", so a component line such as histogram.color.red is
    // cut to histogram.color, and neighbouring repeats then collapse into one name.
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
  EXPECT_EQ(1u, h.total());
  // Writing the reset field triggers the reset whatever the text is, and only then do the bins
  // take the new size.
  EXPECT_TRUE(setValue(root, "histogram.reset", "anything"));
  EXPECT_EQ(0u, h.total());
  EXPECT_EQ(8u, h.bins().size());
}

}  // namespace
