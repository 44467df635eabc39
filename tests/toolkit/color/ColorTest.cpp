// Colour construction, text parsing, the named colour table and HSV conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekColorTable.h"

namespace {

VekColor parse(const std::string& text) {
  VekColor color(0.3, 0.3, 0.3, 0.5);
  color.fromText(text);
  return color;
}

void expectColor(const VekColor& actual, double r, double g, double b, double a) {
  EXPECT_DOUBLE_EQ(actual.red(), r);
  EXPECT_DOUBLE_EQ(actual.green(), g);
  EXPECT_DOUBLE_EQ(actual.blue(), b);
  EXPECT_DOUBLE_EQ(actual.alpha(), a);
}

TEST(ColorTest, ConstructionAndArithmetic) {
  expectColor(VekColor(), 0, 0, 0, 1);
  expectColor(VekColor(1, 2, 3, 4), 1, 2, 3, 4);
  expectColor(VekColor(Vector(0.25, 0.5, 0.75)), 0.25, 0.5, 0.75, 1);
  expectColor(VekColor(0.5, 0.25, 1.0, 0.5).scaled(2.0), 1.0, 0.5, 2.0, 1.0);
  expectColor(VekColor(0.5, 0.25, 1.0, 0.5) + VekColor(0.25, 0.25, 0.0, 0.125), 0.75, 0.5, 1.0,
              0.625);
  EXPECT_NE(VekColor(0.5, 0.5, 0.5, 1.0), VekColor(0.5, 0.5, 0.5, 0.5));
}

TEST(ColorTest, PrintsAsVector) {
  std::ostringstream out;
  out << VekColor(0.5, -1.0, 2.0, 0.25);
  EXPECT_EQ(out.str(), "< 0.5,-1,2 >");
}

TEST(ColorTest, HexText) {
  const double half = 128 * 0.00392156862745098;
  expectColor(parse("#ff8000"), 1, half, 0, 1);
  expectColor(parse("#FF8000"), 1, half, 0, 1);
  expectColor(parse("#Ff8000 and more"), 1, half, 0, 1);
  // Characters that are not hexadecimal digits count as 0.
  expectColor(parse("#zf80g0"), 15 * 0.00392156862745098, half, 0, 1);
  // Too short for a hex colour: looked up as a name, not found.
  expectColor(parse("#ff80"), 0, 0, 0, 1);
  const char withNul[] = {'#', 'f', 'f', '\0', '0', 'f', 'f'};
  expectColor(parse(std::string(withNul, sizeof withNul)), 1, 0, 1, 1);
}

TEST(ColorTest, NamedColourLookup) {
  struct Case {
    const char* text;
    double r, g, b;
  };
  const Case cases[] = {
      {"aliceBlue", 0.94118, 0.97255, 1},          // first in the table
      {"yellowGreen", 0.60392, 0.80392, 0.19608},  // last in the table
      {"tan1", 1, 0.64706, 0.3098},
      {"gray", 0.7451, 0.7451, 0.7451},
      {"grey", 0.7451, 0.7451, 0.7451},
      {"gray50", 0.49804, 0.49804, 0.49804},
      {"navy", 0, 0, 0.50196},
      {"white", 1, 1, 1},
      {"red", 1, 0, 0},
      {"green", 0, 1, 0},
      // Misses: other letter case, names not in the table, before the first and after the last.
      {"AliceBlue", 0, 0, 0},
      {"tan", 0, 0, 0},
      {"", 0, 0, 0},
      {"aaa", 0, 0, 0},
      {"zzz", 0, 0, 0},
      {"yellowGreen ", 0, 0, 0},
      {"\xff\xfe", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectColor(parse(c.text), c.r, c.g, c.b, 1);
  }
  expectColor(parse(std::string("red\0blue", 8)), 0, 0, 0, 1);
}

TEST(ColorTest, TableIsSortedAndEveryNameIsFound) {
  ASSERT_EQ(namedColors::count, 656);
  for (int i = 0; i < namedColors::count; ++i) {
    if (i > 0) {
      EXPECT_LT(std::strcmp(namedColors::names[i - 1], namedColors::names[i]), 0) << i;
    }
    EXPECT_EQ(parse(namedColors::names[i]), *namedColors::table[i]) << namedColors::names[i];
  }
  EXPECT_EQ(namedColors::table[0], &namedColors::aliceBlue);
  EXPECT_EQ(namedColors::table[655], &namedColors::yellowGreen);
}

TEST(ColorTest, FromHsv) {
  struct Case {
    double h, s, v;
    double r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0.5, 0.5, 0.5, 0.5},  // no saturation: grey of the value
      {0, 1, 1, 1, 0, 0},         {60, 1, 1, 1, 1, 0},
      {120, 1, 1, 0, 1, 0},       {180, 1, 1, 0, 1, 1},
      {240, 1, 1, 0, 0, 1},       {300, 1, 1, 1, 0, 1},
      {30, 1, 1, 1, 0.5, 0},      {90, 0.5, 1, 0.75, 1, 0.5},
      {360, 1, 1, 1, 0, 1},  // sector 6 falls into the last case with f = 0
      {-60, 1, 1, 1, 0, 1},  // negative sector, last case too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    VekColor color(0.0, 0.0, 0.0, 0.25);
    color.fromHsv(c.h, c.s, c.v);
    EXPECT_NEAR(color.red(), c.r, 1e-12);
    EXPECT_NEAR(color.green(), c.g, 1e-12);
    EXPECT_NEAR(color.blue(), c.b, 1e-12);
    EXPECT_EQ(color.alpha(), 0.25);
  }
  // A hue too large or not a number for any sector ends in the last case without trouble.
  VekColor huge;
  huge.fromHsv(1e300, 1, 1);
  EXPECT_EQ(huge.red(), 1);
  VekColor nan;
  nan.fromHsv(std::nan(""), 1, 1);
  EXPECT_EQ(nan.red(), 1);
}

}  // namespace
