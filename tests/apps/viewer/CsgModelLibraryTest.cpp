// The built-in models: every text parses with the model reader and has the primitives
// and trees its menu entry promises; the rule-built lines follow their rules.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/StepToolBlock.h"
#include "apps/viewer/tools/Crc32.h"
#include "csg/model/CsgModel.h"
#include "toolkit/data/Vekz.h"
#include "toolkit/shapes/Mesh.h"

namespace {

struct Counts {
  int value;
  std::size_t primitives;
  std::size_t trees;
};

// The primitives and trees of each model, in menu-value order.
const Counts kCounts[] = {
    {10000, 4, 17}, {10001, 5, 3},  {10002, 26, 3}, {10003, 3, 2},  {10004, 2, 3},  {10005, 3, 6},
    {10006, 21, 3}, {10007, 28, 8}, {10008, 55, 5}, {10009, 54, 3}, {10010, 6, 7},  {10011, 2, 3},
    {10012, 3, 5},  {10013, 4, 3},  {10014, 5, 3},  {10015, 6, 3},  {10016, 16, 2}, {10017, 16, 2},
    {10018, 2, 3},  {10019, 2, 3},  {10020, 3, 3},  {10021, 4, 3},  {10022, 5, 3},  {10023, 5, 3},
    {10024, 5, 3},  {10025, 7, 3},  {10026, 7, 3}};

std::string lineOf(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CsgModelLibraryTest, EveryModelParsesWithItsCounts) {
  const int cylinders[] = {2, 3, 4, 5, 6, 8, 10, 15, 20, 50, 100};
  for (int value = firstBuiltInModel; value < firstBuiltInModel + builtInModelCount; ++value) {
    SCOPED_TRACE(value);
    std::string text;
    ASSERT_TRUE(builtInModelText(value, text));
    CsgModel model;
    std::istringstream in(text);
    std::ostringstream out, err;
    EXPECT_TRUE(model.read(in, out, err));
    EXPECT_EQ(err.str(), "");
    std::size_t primitives = 0, trees = 0;
    if (value <= 10026) {
      primitives = kCounts[value - 10000].primitives;
      trees = kCounts[value - 10000].trees;
    } else if (value <= 10037) {
      primitives = cylinders[value - 10027];
      trees = 1;
    } else if (value <= 10047) {
      primitives = 10 * (value - 10037) + 3;
      trees = 2;
    } else if (value <= 10055) {
      primitives = 25 * (value - 10047) + 3;
      trees = 1;
    } else {
      primitives = 25 * (value - 10055) + 1;
      trees = 2;
    }
    EXPECT_EQ(model.primitives.size(), primitives);
    EXPECT_EQ(model.trees.size(), trees);
  }
  std::string text;
  EXPECT_FALSE(builtInModelText(9999, text));
  EXPECT_FALSE(builtInModelText(10064, text));
  EXPECT_EQ(text, "");
}

TEST(CsgModelLibraryTest, Labels) {
  EXPECT_EQ(builtInModelLabel(10000), "Gadget");
  EXPECT_EQ(builtInModelLabel(10007), "StepTool");
  EXPECT_EQ(builtInModelLabel(10026), "Fig 4. Disconnected");
  EXPECT_EQ(builtInModelLabel(10037), "100");
  EXPECT_EQ(builtInModelLabel(10038), "10");
  EXPECT_EQ(builtInModelLabel(10048), " 25");
  EXPECT_EQ(builtInModelLabel(10063), "200");
  EXPECT_EQ(builtInModelLabel(10064), "");
}

TEST(CsgModelLibraryTest, LiteralAndRuleBuiltLines) {
  std::string text;
  builtInModelText(10000, text);
  EXPECT_EQ(
      lineOf(text, 3),
      "B = cylinder  orange scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5 rotate 0.0 1.0 0.0 90.0");
  builtInModelText(10005, text);
  EXPECT_EQ(lineOf(text, 2), "C = helix 0.4 5.0 2.0 15 20 yellow rotate 0.0 0.0 1.0 180.0  ");
  builtInModelText(10010, text);
  EXPECT_EQ(lineOf(text, 2), "");

  builtInModelText(10002, text);
  EXPECT_EQ(lineOf(text, 8),
            "S07 = sphere grey           scale 0.2 0.2 0.2 translate -0.0 -0.4  0.2");
  EXPECT_EQ(lineOf(text, 26), "");
  EXPECT_TRUE(contains(lineOf(text, 27), "Tree = (WP-(S00+(S01+(S02+"));

  builtInModelText(10006, text);
  EXPECT_EQ(lineOf(text, 1), "B = helixseg 0.4 5.0 2.0 15 20  0 orange");
  EXPECT_EQ(lineOf(text, 20), "U = helixseg 0.4 5.0 2.0 15 20 19 orange");
  EXPECT_EQ(lineOf(text, 21).substr(0, 22), "Tree = ( B + ( C + ( D");
  EXPECT_TRUE(contains(lineOf(text, 21), "( T + U ) ) )"));
  EXPECT_EQ(lineOf(text, 24), "Transform = translate 0.0 0.0 -2.5");

  builtInModelText(10008, text);
  EXPECT_EQ(lineOf(text, 5),
            "Hole1  = sphere orange scale   0.17   0.17   0.17 translate   1.04  -0.44   0.00 "
            "rotate 0 1 0 -158.4");
  EXPECT_EQ(lineOf(text, 14).substr(0, 8), "Hole10 =");
  std::string second;
  builtInModelText(10009, second);
  EXPECT_EQ(lineOf(second, 13), lineOf(text, 14));  // the same holes in both

  builtInModelText(10017, text);
  EXPECT_EQ(lineOf(text, 1), "C0 = sphere yellow     scale 4.5 4.5 4.5 translate 0 16.5 5");
  EXPECT_EQ(lineOf(text, 11).substr(0, 24), "C10 = sphere yellow    s");
  builtInModelText(10016, text);
  // sin(180 degrees) in doubles is not quite zero; %g writes what is left as glibc does.
  EXPECT_EQ(lineOf(text, 8),
            "C7 = sphere yellow     scale 4.5 4.5 4.5 translate 1.78186e-15 -14.55 5");
  EXPECT_EQ(lineOf(text, 2),
            "C1 = sphere yellow     scale 4.5 4.5 4.5 translate 4.62086 9.59532 5");
}

TEST(CsgModelLibraryTest, SwissCheeseHolesStayWithinTheirBounds) {
  std::string text;
  builtInModelText(10008, text);
  for (int k = 1; k <= 50; ++k) {
    SCOPED_TRACE(k);
    std::istringstream in(lineOf(text, 4 + k));
    std::string name, equals, type, color, word;
    double r[3], x, y, z, axis[3], a;
    in >> name >> equals >> type >> color >> word >> r[0] >> r[1] >> r[2] >> word >> x >> y >> z >>
        word >> axis[0] >> axis[1] >> axis[2] >> a;
    ASSERT_TRUE(in);
    EXPECT_EQ(name, "Hole" + std::to_string(k));
    EXPECT_TRUE(r[0] >= 0.10 && r[0] <= 0.29) << r[0];
    EXPECT_TRUE(x >= 0.18 && x <= 2.20) << x;
    EXPECT_TRUE(y >= -0.60 && y <= 0.60) << y;
    EXPECT_TRUE(a >= -177.6 && a <= -124.8) << a;
  }
}

TEST(CsgModelLibraryTest, StepToolIsARealCompressedBlock) {
  const char* header = reinterpret_cast<const char*>(stepToolBlock);
  ASSERT_LT(std::strlen(header), stepToolBlockSize);
  std::istringstream fields(header);
  std::string magic;
  unsigned long method = 0, compressed = 0, size = 0, checksum = 0;
  fields >> magic >> method >> compressed >> size >> checksum;
  EXPECT_EQ(magic, "VEKZ");
  EXPECT_EQ(method, 1u);
  EXPECT_EQ(stepToolBlockSize, std::strlen(header) + 1 + compressed);
  EXPECT_LT(compressed, size);

  std::string text;
  ASSERT_TRUE(decodeVekz(text, stepToolBlock, stepToolBlockSize));
  EXPECT_EQ(text.size(), size);
  EXPECT_EQ(crc32(text), checksum);
  std::string library;
  builtInModelText(10007, library);
  EXPECT_EQ(library, text);

  int lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 38);
  CsgModel model;
  std::istringstream in(text);
  std::ostringstream out, err;
  ASSERT_TRUE(model.read(in, out, err));
  ASSERT_EQ(model.primitives.size(), 28u);
  EXPECT_EQ(model.primitives[0]->name(), "X");
  EXPECT_EQ(model.primitives[3]->name(), "Y3");
  EXPECT_EQ(model.primitives[4]->name(), "M0_0");
  EXPECT_EQ(model.primitives[27]->name(), "M1_11");
  for (std::size_t i = 4; i < 28; ++i) {
    const Mesh* mesh = dynamic_cast<const Mesh*>(model.primitives[i].get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangles().size(), 48u);
  }
  EXPECT_TRUE(contains(out.str(), "Reading 48 triangles...\nReading 0 quads...\n"));
  EXPECT_EQ(lineOf(text, 29).substr(0, 22), "Tree = (X-(M0_0+(M0_1+");
}

}  // namespace
