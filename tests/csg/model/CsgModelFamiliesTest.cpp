// The generated model families: their quoted lines, the bounds of their hole lists, and that
// every text reads as a model of the expected size.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgModelFamilies.h"
#include "toolkit/data/StringHelpers.h"

namespace {

// The lines of a text whose every line ends with a newline.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  // Splitting at each newline leaves an empty piece after the last one, which pop_back removes. A
  // text without a final newline would lose its last real line here.
  split(text, "\n", result);
  result.pop_back();
  return result;
}

// The lines that start with prefix followed by a digit: the holes of a family.
std::vector<std::string> holeLines(const std::string& text, char prefix) {
  std::vector<std::string> result;
  for (const std::string& line : lines(text)) {
    // The digit is what tells a hole such as "A0 = ..." from other lines that might begin with the
    // same letter. The size test comes first because line[1] is read after it.
    if (line.size() > 1 && line[0] == prefix && line[1] >= '0' && line[1] <= '9') {
      result.push_back(line);
    }
  }
  return result;
}

TEST(CsgModelFamiliesTest, QuotedLines) {
  // The cylinders share out half a turn, so the step is 180 / n degrees: 90 for two and 60 for
  // three.
  EXPECT_EQ(cylindersModelText(2),
            "C0 = cylinder orange   scale 1 1 2 translate 0 0 -1 rotate 0 1 0 0\n"
            "C1 = cylinder orange   scale 1 1 2 translate 0 0 -1 rotate 0 1 0 90\n"
            "Tree = (C0.C1)\n");
  EXPECT_EQ(lines(cylindersModelText(3))[1],
            "C1 = cylinder orange   scale 1 1 2 translate 0 0 -1 rotate 0 1 0 60");
  // 180 / 8 = 22.5, 180 / 50 = 3.6 and 180 / 100 = 1.8. Each expected string starts with a blank
  // because the substring is taken from the last blank of the line, which makes the comparison
  // cover the whole number.
  const struct {
    int n;
    const char* secondAngle;
  } angles[] = {{8, " 22.5"}, {50, " 3.6"}, {100, " 1.8"}};
  for (const auto& a : angles) {
    const std::string second = lines(cylindersModelText(a.n))[1];
    EXPECT_EQ(second.substr(second.rfind(' ')), a.secondAngle) << a.n;
  }
  // The tree nests to the right, and the last two cylinders share the innermost pair of
  // parentheses.
  EXPECT_EQ(lines(cylindersModelText(4)).back(), "Tree = (C0.(C1.(C2.C3)))");

  const std::vector<std::string> cheese = lines(cheeseModelText(3));
  const std::vector<std::string> expectedCheese = {
      "X = sphere yellow scale 1.0 2.0 1.0",
      "Slice1      = box yellow translate 1 1 1 scale 1 0.50 1",
      "Slice2      = box yellow translate 1 1 1 scale 1 0.51 1 rotate 0 1 0 -10",
      "A0 = sphere orange scale 0.186579 0.186579 0.186579 translate 0.561341 0.0012207 0 "
      "rotate 0 1 0 52.9989"};
  // Three fixed primitives come before the holes, so A0 is the fourth line.
  EXPECT_EQ(std::vector<std::string>(cheese.begin(), cheese.begin() + 4), expectedCheese);
  // This family ends with two trees, the whole model and then the union of its holes alone,
  // followed by the transform.
  EXPECT_EQ(
      std::vector<std::string>(cheese.end() - 3, cheese.end()),
      (std::vector<std::string>{"Tree = (X.(Slice1.(Slice2-(A0+(A1+A2)))))", "Tree = (A0+(A1+A2))",
                                "Transform =  translate  -0.4 -0.5 -0.4"}));

  const std::vector<std::string> swiss = lines(swissCheeseModelText(2));
  EXPECT_EQ(swiss[0], "X = sphere skyBlue3 scale 1.0 2.0 1.0");
  EXPECT_EQ(swiss[2], "Slice2      = box skyBlue3 translate 1 1 1 scale 1 0.51 1 rotate 0 1 0 -10");
  EXPECT_EQ(swiss[3],
            "A0 = sphere orange scale 0.142169 0.142169 0.142169 translate 0.277169 0.778564 0 "
            "rotate 0 1 0 22.6668");
  // Unlike the cheese above, this family has a single tree, so the line before it is already the
  // last hole.
  EXPECT_EQ(std::vector<std::string>(swiss.end() - 2, swiss.end()),
            (std::vector<std::string>{"Tree = (X.(Slice1.(Slice2-(A0+A1))))",
                                      "Transform =  translate  -0.4 -0.5 -0.4"}));

  const std::vector<std::string> drilling = lines(drillingModelText(101));
  EXPECT_EQ(drilling[0], "X = box gray95 scale 20 20 5.0");
  EXPECT_EQ(drilling[1],
            "C0 = cylinder skyBlue3     scale 1.4965 1.4965 4.38686 translate -7.51787 7.09274 "
            "1.61314");
  // "scale" stays in one column: five blanks before it up to C9, four to C99, three after.
  EXPECT_EQ(drilling[10].find("scale"), 27u);
  // "C10 = cylinder skyBlue3" has 23 characters, and four blanks bring "scale" to column 27.
  EXPECT_EQ(drilling[11].find("scale"), 27u);
  EXPECT_EQ(drilling[101].find("scale"), 27u);
  EXPECT_EQ(drilling[11].substr(0, 27), "C10 = cylinder skyBlue3    ");
  EXPECT_EQ(drilling[101].substr(0, 27), "C100 = cylinder skyBlue3   ");
  // Only the start of each tree is compared, since the full line names all 101 drills. The second
  // tree is again the union of the holes without the body.
  EXPECT_EQ(drilling[drilling.size() - 2].substr(0, 21), "Tree = (X-(C0+(C1+(C2");
  EXPECT_EQ(drilling.back().substr(0, 18), "Tree = (C0+(C1+(C2");
}

TEST(CsgModelFamiliesTest, CheeseHolesStayWithinTheirBounds) {
  const struct {
    const char* name;
    std::string text;
    int count;
    // The limits of the radius, the x and y offsets and the rotation angle in degrees, all
    // inclusive.
    double rLow, rHigh, xLow, xHigh, yLow, yHigh, aLow, aHigh;
  } families[] = {
      {"Cheese", cheeseModelText(cheeseHoleCount), 100, 0.0036, 0.248, 0.003, 0.999, 0.001, 0.992,
       0.54, 79.9},
      {"Fig 7", swissCheeseModelText(swissCheeseHoleCount), 200, 0.0019, 0.190, 0.024, 0.995, 0.002,
       1.0, 0.87, 80.0},
  };
  for (const auto& f : families) {
    const std::vector<std::string> holes = holeLines(f.text, 'A');
    // This has to be an ASSERT: the loop below indexes holes up to f.count and would run past the
    // end of a shorter list.
    ASSERT_EQ(static_cast<int>(holes.size()), f.count) << f.name;
    for (int k = 0; k < f.count; ++k) {
      int index = -1;
      double r1, r2, r3, x, y, z, a;
      // A blank in the format matches any run of blanks, so column padding does not matter. The
      // result counts converted fields, the index and seven numbers, and any difference in the
      // fixed words before the last field makes it smaller than 8.
      const int read = std::sscanf(holes[k].c_str(),
                                   "A%d = sphere orange scale %lf %lf %lf translate %lf %lf %lf "
                                   "rotate 0 1 0 %lf",
                                   &index, &r1, &r2, &r3, &x, &y, &z, &a);
      ASSERT_EQ(read, 8) << holes[k];
      // The names run from 0 without gaps, in the order of the lines.
      EXPECT_EQ(index, k);
      // Exact comparison is fine here because equal decimal texts parse to equal doubles. Equal
      // radii keep the hole a sphere, and z is 0 before the rotation about the y axis.
      EXPECT_TRUE(r1 == r2 && r2 == r3 && z == 0.0) << holes[k];
      EXPECT_TRUE(r1 >= f.rLow && r1 <= f.rHigh) << f.name << ": " << holes[k];
      EXPECT_TRUE(x >= f.xLow && x <= f.xHigh) << f.name << ": " << holes[k];
      EXPECT_TRUE(y >= f.yLow && y <= f.yHigh) << f.name << ": " << holes[k];
      EXPECT_TRUE(a >= f.aLow && a <= f.aHigh) << f.name << ": " << holes[k];
    }
  }
}

TEST(CsgModelFamiliesTest, DrillsStayWithinTheirBoundsAndReachIntoTheBox) {
  const std::vector<std::string> drills = holeLines(drillingModelText(drillingHoleCount), 'C');
  ASSERT_EQ(static_cast<int>(drills.size()), drillingHoleCount);
  for (int k = 0; k < drillingHoleCount; ++k) {
    int index = -1;
    double r1, r2, h, x, y, z;
    // Seven fields are expected, the index and six numbers. The drills have no rotation.
    const int read = std::sscanf(drills[k].c_str(),
                                 "C%d = cylinder skyBlue3 scale %lf %lf %lf translate %lf %lf %lf",
                                 &index, &r1, &r2, &h, &x, &y, &z);
    ASSERT_EQ(read, 7) << drills[k];
    EXPECT_EQ(index, k);
    // Equal x and y scales keep the drill's cross-section round.
    EXPECT_EQ(r1, r2) << drills[k];
    EXPECT_TRUE(r1 >= 1.005 && r1 <= 2.997) << drills[k];
    EXPECT_TRUE(h >= 1.002 && h <= 11.95) << drills[k];
    EXPECT_TRUE(x >= -19.8 && x <= 19.9) << drills[k];
    EXPECT_TRUE(y >= -19.8 && y <= 19.9) << drills[k];
    // The drill runs from z up to z + h = 6, above the box's top face at 5.
    EXPECT_NEAR(z + h, 6.0, 1e-5) << drills[k];
    // With the top of the drill at 6, this amounts to h > 1. The shortest height allowed above,
    // 1.002, still puts the lower end at 4.998, just inside the box.
    EXPECT_LT(z, 5.0) << drills[k];
  }
}

TEST(CsgModelFamiliesTest, EveryTextReadsAsAModelOfItsSize) {
  const struct {
    const char* family;
    std::function<std::string(int)> text;
    std::vector<int> sizes;
    // The primitives a family has besides its n holes or cylinders: the sphere and two slices for
    // the cheeses, the box for the drilling, none for the cylinders. Cheese with n = 10 must
    // therefore read as 13 primitives.
    int extraPrimitives;
    int trees;
  } families[] = {
      {"Cylinders", cylindersModelText, {2, 3, 4, 5, 6, 8, 10, 15, 20, 50, 100}, 0, 1},
      {"Cheese", cheeseModelText, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 3, 2},
      {"Fig 7", swissCheeseModelText, {25, 50, 75, 100, 125, 150, 175, 200}, 3, 1},
      {"Drilling", drillingModelText, {25, 50, 75, 100, 125, 150, 175, 200}, 1, 2},
  };
  for (const auto& f : families) {
    for (int n : f.sizes) {
      CsgModel model;
      std::istringstream in(f.text(n));
      std::ostringstream out, err;
      EXPECT_TRUE(model.read(in, out, err)) << f.family << " " << n;
      // The error stream is checked as well as the return value, so a model that reads but leaves
      // a message there fails too.
      EXPECT_EQ(err.str(), "") << f.family << " " << n;
      EXPECT_EQ(static_cast<int>(model.primitives.size()), n + f.extraPrimitives)
          << f.family << " " << n;
      EXPECT_EQ(static_cast<int>(model.trees.size()), f.trees) << f.family << " " << n;
    }
  }
}

// The holes come from a fixed sequence: a smaller count takes its beginning, with the same names
// and numbers, so models of different sizes in a family stay comparable.
TEST(CsgModelFamiliesTest, LargerModelsExtendSmallerOnes) {
  const std::vector<std::string> ten = holeLines(cheeseModelText(10), 'A');
  const std::vector<std::string> twenty = holeLines(cheeseModelText(20), 'A');
  ASSERT_EQ(ten.size(), 10u);
  ASSERT_EQ(twenty.size(), 20u);
  EXPECT_EQ(ten, std::vector<std::string>(twenty.begin(), twenty.begin() + 10));

  const std::vector<std::string> drills25 = holeLines(drillingModelText(25), 'C');
  const std::vector<std::string> drills200 = holeLines(drillingModelText(200), 'C');
  // Comparing whole vectors also checks that the smaller model has exactly 25 drills.
  EXPECT_EQ(drills25, std::vector<std::string>(drills200.begin(), drills200.begin() + 25));
}

// Counts above a hole list give the full list, and counts below 1 give a model with one element.
// The cylinders are checked only at the low end.
TEST(CsgModelFamiliesTest, CountsOutsideTheListsAreKeptWithinThem) {
  EXPECT_EQ(cheeseModelText(500), cheeseModelText(cheeseHoleCount));
  EXPECT_EQ(swissCheeseModelText(500), swissCheeseModelText(swissCheeseHoleCount));
  EXPECT_EQ(drillingModelText(500), drillingModelText(drillingHoleCount));
  EXPECT_EQ(cheeseModelText(0), cheeseModelText(1));
  EXPECT_EQ(cylindersModelText(-3), cylindersModelText(1));
  // A single cylinder is written without parentheses or an operator.
  EXPECT_EQ(lines(cylindersModelText(1)).back(), "Tree = C0");
}

}  // namespace
