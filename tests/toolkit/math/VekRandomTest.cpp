// Tests of the shift-register random generator and its conversion to doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/math/VekRandom.h"

namespace {

std::vector<std::uint32_t> draw(VekRandom& r, int n) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < n; ++i) values.push_back(r.next());
  return values;
}

// Expected values come from a separate bit-by-bit evaluation of the three register rules.
TEST(VekRandomTest, KnownSequences) {
  VekRandom start;
  EXPECT_EQ(draw(start, 5), (std::vector<std::uint32_t>{0xbf8f000c, 0x714fff73, 0x48aaabcd,
                                                        0x89c83a15, 0x24381ea4}));

  VekRandom viewer;
  viewer.seed(25101974, 90618, 189419);
  EXPECT_EQ(draw(viewer, 3), (std::vector<std::uint32_t>{0xbf0f000c, 0xa94fff73, 0x03aaa1ef}));

  // The registers after one value: 32 steps of each.
  VekRandom once;
  once.next();
  EXPECT_EQ(once.a, 3892400886u);
  EXPECT_EQ(once.b, 536863765u);
  EXPECT_EQ(once.c, 503309802u);
}

TEST(VekRandomTest, GlobalStartsWithTheFixedSeed) {
  const VekRandom saved = vekRandom;
  EXPECT_EQ(vekRandom.a, 199125u);
  EXPECT_EQ(vekRandom.b, 90618u);
  EXPECT_EQ(vekRandom.c, 189419u);
  EXPECT_EQ(vekRandom.next(), 0xbf8f000cu);
  vekRandom = saved;
}

TEST(VekRandomTest, ReseedingRepeatsTheSequence) {
  VekRandom r;
  r.seed(1, 2, 3);
  const std::vector<std::uint32_t> first = draw(r, 100);
  r.seed(1, 2, 3);
  EXPECT_EQ(draw(r, 100), first);
  r.seed(2, 2, 3);
  EXPECT_NE(draw(r, 100), first);
}

TEST(VekRandomTest, RegistersKeepTheirWidths) {
  VekRandom r;
  r.seed(0xffffffff, 0xffffffff, 0xffffffff);
  for (int i = 0; i < 10; ++i) {
    r.next();
    EXPECT_LT(r.b, 1u << 31);
    EXPECT_LT(r.c, 1u << 29);
  }
}

TEST(VekRandomTest, BitsAreBalanced) {
  // 20000 draws per bit position: a fair bit stays within 0.5 +- 0.02 with a margin of
  // more than five standard deviations.
  VekRandom r;
  r.seed(25101974, 90618, 189419);
  const int n = 20000;
  int ones[32] = {};
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t v = r.next();
    for (int bit = 0; bit < 32; ++bit) ones[bit] += (v >> bit) & 1u;
    sum += VekRandom::unitDouble(v);
  }
  for (int bit = 0; bit < 32; ++bit) EXPECT_NEAR(ones[bit] / double(n), 0.5, 0.02) << bit;
  EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(VekRandomTest, UnitDoubleIsExactlyUOver2To32) {
  EXPECT_EQ(VekRandom::unitDouble(0), 0.0);
  EXPECT_EQ(VekRandom::unitDouble(0x80000000u), 0.5);
  EXPECT_EQ(VekRandom::unitDouble(1), std::ldexp(1.0, -32));
  EXPECT_EQ(VekRandom::unitDouble(0xffffffffu), 1.0 - std::ldexp(1.0, -32));
  EXPECT_LT(VekRandom::unitDouble(0xffffffffu), 1.0);
  VekRandom r;
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t u = r.next();
    ASSERT_EQ(VekRandom::unitDouble(u), std::ldexp(double(u), -32)) << u;
  }
}

}  // namespace
