// Colour maps: keys in order and colours blended between them.
#include <gtest/gtest.h>

#include "toolkit/shapes/VekColorMap.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Alpha follows the level too, so reading red alone is enough to tell which entries a lookup
// blended.
VekColor grey(double level) {
  return VekColor(level, level, level, level);
}

TEST(VekColorMapTest, InsertKeepsKeysInOrder) {
  VekColorMap map;
  // An empty map still answers, with opaque black.
  EXPECT_EQ(VekColor(0.0, 0.0, 0.0, 1.0), map.lookup(0.5));
  map.insert(0, grey(0.0));
  // Key 2 goes in ahead of 1, so the order checked below cannot come from the order of the calls.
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
  // Below 1 the blend runs towards the earlier of the equal keys: halfway from 0.0 to 0.1 is 0.05,
  // where the later one would give 0.075.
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
  // Keys outside [0, kPi] take the nearer end's colour; kPi / 4 is a quarter of the way, so red is
  // 0.75 and blue 0.25.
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

}  // namespace
