// The built-in models: every text parses with the model reader and has the primitives
// and trees its menu entry promises; the rule-built lines follow their rules.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/StepToolBlock.h"
#include "apps/viewer/tools/Crc32.h"
#include "csg/model/CsgModel.h"
#include "toolkit/data/Vekz.h"
#include "toolkit/shapes/Mesh.h"

namespace {

// Expected sizes for one model, found by its label alone without the group. A label used by two
// models outside the families would match the same row twice and upset the count of named models.
struct Counts {
  const char* label;
  std::size_t primitives;
  std::size_t trees;
};

// The primitives and trees of each model with a name of its own.
const Counts kCounts[] = {{"Gadget", 4, 17},
                          {"Row", 5, 3},
                          {"Grid", 26, 3},
                          {"Hollow", 3, 2},
                          {"BoxSphere", 2, 3},
                          {"Helix", 3, 6},
                          {"Convex Helix", 21, 3},
                          {"StepTool", 28, 8},
                          {"Swiss Cheese", 55, 5},
                          {"Swiss Cheese II", 54, 3},
                          {"Pipe", 6, 7},
                          {"Degenerate", 2, 3},
                          {"TrickleBoxes", 3, 5},
                          {"GSCS Acyclic", 4, 3},
                          {"GSCS Ring4", 5, 3},
                          {"GSCS Ring5", 6, 3},
                          {"Spiral", 16, 2},
                          {"Ring", 16, 2},
                          {"NoOverlap", 2, 3},
                          {"Fig 1. External", 2, 3},
                          {"Two Subtractions", 3, 3},
                          {"Fig 2. Leaf Nodes", 4, 3},
                          {"Fig 3. Ring Graph", 5, 3},
                          {"Fig 5. Cyclic", 5, 3},
                          {"Two Subgraphs", 5, 3},
                          {"Articulation Points", 7, 3},
                          {"Fig 4. Disconnected", 7, 3}};

// The families are labelled by their count n: primitives beside the n cylinders or holes,
// and trees.
struct Family {
  // Compared with the whole group name. The label of a model in such a group must start with a
  // number, since std::stoul throws on anything else.
  const char* group;
  std::size_t extraPrimitives;
  std::size_t trees;
};
const Family kFamilies[] = {{"WSCG 2002/Cylinders", 0, 1},
                            {"WSCG 2002/Cheese", 3, 2},
                            {"Graphite 2003/Fig 7. Swiss Cheese", 3, 1},
                            {"Graphite 2003/Fig 9. 3-Axis Drilling", 1, 2}};

// The text of the model with this label in this group; fails the test when there is none.
std::string textOf(const std::string& group, const std::string& label) {
  for (const BuiltInModel& model : builtInModels()) {
    if (model.group == group && model.label == label) return model.text();
  }
  // ADD_FAILURE() records the failure without leaving the test, so the caller goes on with an
  // empty text and its own checks run on that.
  ADD_FAILURE() << "no model " << group << "/" << label;
  return std::string();
}

// Lines are counted from 0. Past the end of a text that closes with a newline the result is empty;
// without that newline the last line is returned again.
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
  // Counts the models matched through kCounts, to be compared with the size of the table at the
  // end.
  std::size_t named = 0;
  for (const BuiltInModel& entry : builtInModels()) {
    SCOPED_TRACE(std::string(entry.group) + "/" + entry.label);
    CsgModel model;
    std::istringstream in(entry.text());
    std::ostringstream out, err;
    EXPECT_TRUE(model.read(in, out, err));
    EXPECT_EQ(err.str(), "");
    std::size_t primitives = 0, trees = 0;
    bool known = false;
    // Families are tried first, and a match there keeps kCounts from being searched. In "WSCG
    // 2002/Cheese" a label of 10 would mean 10 + 3 = 13 primitives and 2 trees.
    for (const Family& family : kFamilies) {
      if (entry.group == std::string(family.group)) {
        primitives = std::stoul(entry.label) + family.extraPrimitives;
        trees = family.trees;
        known = true;
      }
    }
    for (const Counts& counts : kCounts) {
      if (!known && entry.label == std::string(counts.label)) {
        primitives = counts.primitives;
        trees = counts.trees;
        known = true;
        ++named;
      }
    }
    // A model that neither table covers stops the test here, so a new model needs a row in kCounts
    // or a family.
    ASSERT_TRUE(known);
    EXPECT_EQ(model.primitives.size(), primitives);
    EXPECT_EQ(model.trees.size(), trees);
  }
  // All 27 rows of kCounts have to be used, which leaves 64 - 27 = 37 models to the families.
  EXPECT_EQ(named, std::size(kCounts));
  EXPECT_EQ(builtInModels().size(), 64u);
  EXPECT_EQ(builtInModels().front().label, std::string("Gadget"));  // shown at start
}

// The lines that the rules build, written out.
TEST(CsgModelLibraryTest, RuleBuiltLines) {
  std::string text;
  text = textOf("WSCG 2000", "Grid");
  EXPECT_EQ(lineOf(text, 8),
            "S07 = sphere grey           scale 0.2 0.2 0.2 translate -0.0 -0.4  0.2");
  EXPECT_EQ(lineOf(text, 26), "");
  EXPECT_TRUE(contains(lineOf(text, 27), "Tree = (WP-(S00+(S01+(S02+"));

  text = textOf("Helix", "Convex Helix");
  EXPECT_EQ(lineOf(text, 1), "B = helixseg 0.4 5.0 2.0 15 20  0 orange");
  EXPECT_EQ(lineOf(text, 20), "U = helixseg 0.4 5.0 2.0 15 20 19 orange");
  EXPECT_EQ(lineOf(text, 21).substr(0, 22), "Tree = ( B + ( C + ( D");
  EXPECT_TRUE(contains(lineOf(text, 21), "( T + U ) ) )"));
  EXPECT_EQ(lineOf(text, 24), "Transform = translate 0.0 0.0 -2.5");

  text = textOf("WSCG 2000", "Swiss Cheese");
  EXPECT_EQ(lineOf(text, 5),
            "Hole1  = sphere orange scale   0.17   0.17   0.17 translate   1.04  -0.44   0.00 "
            "rotate 0 1 0 -158.4");
  EXPECT_EQ(lineOf(text, 14).substr(0, 8), "Hole10 =");
  const std::string second = textOf("Misc", "Swiss Cheese II");
  EXPECT_EQ(lineOf(second, 13), lineOf(text, 14));  // the same holes in both

  text = textOf("Misc", "Ring");
  EXPECT_EQ(lineOf(text, 1), "C0 = sphere yellow     scale 4.5 4.5 4.5 translate 0 16.5 5");
  EXPECT_EQ(lineOf(text, 11).substr(0, 24), "C10 = sphere yellow    s");
  text = textOf("Misc", "Spiral");
  // sin(180 degrees) in doubles is not quite zero; %g writes what is left as glibc does.
  EXPECT_EQ(lineOf(text, 8),
            "C7 = sphere yellow     scale 4.5 4.5 4.5 translate 1.78186e-15 -14.55 5");
  // Both lines fit a turn of 180/7 degrees and 0.65 more radius per sphere, from radius 10. C1 is
  // at radius 10.65 and 25.7 degrees: 10.65 times the sine is 4.62086, times the cosine 9.59532.
  // C7 is at 14.55 and 180 degrees.
  EXPECT_EQ(lineOf(text, 2),
            "C1 = sphere yellow     scale 4.5 4.5 4.5 translate 4.62086 9.59532 5");
}

TEST(CsgModelLibraryTest, SwissCheeseHolesStayWithinTheirBounds) {
  std::string text;
  text = textOf("WSCG 2000", "Swiss Cheese");
  for (int k = 1; k <= 50; ++k) {
    SCOPED_TRACE(k);
    std::istringstream in(lineOf(text, 4 + k));
    std::string name, equals, type, color, word;
    // word is reused to swallow "scale", "translate" and "rotate" between the numbers. Hole1 reads
    // as radius 0.17, x 1.04, y -0.44 and angle -158.4, all within the bounds below.
    double r[3], x, y, z, axis[3], a;
    in >> name >> equals >> type >> color >> word >> r[0] >> r[1] >> r[2] >> word >> x >> y >> z >>
        word >> axis[0] >> axis[1] >> axis[2] >> a;
    // Once a read fails, the reads after it leave their variables unset, so the test must stop
    // before it compares them.
    ASSERT_TRUE(in);
    EXPECT_EQ(name, "Hole" + std::to_string(k));
    EXPECT_TRUE(r[0] >= 0.10 && r[0] <= 0.29) << r[0];
    EXPECT_TRUE(x >= 0.18 && x <= 2.20) << x;
    EXPECT_TRUE(y >= -0.60 && y <= 0.60) << y;
    EXPECT_TRUE(a >= -177.6 && a <= -124.8) << a;
  }
}

TEST(CsgModelLibraryTest, StepToolIsARealCompressedBlock) {
  // The block starts with a text header closed by a zero byte, which is what lets it be read as a
  // C string. The compressed bytes follow that zero.
  const char* header = reinterpret_cast<const char*>(stepToolBlock);
  ASSERT_LT(std::strlen(header), stepToolBlockSize);
  std::istringstream fields(header);
  std::string magic;
  unsigned long method = 0, compressed = 0, size = 0, checksum = 0;
  fields >> magic >> method >> compressed >> size >> checksum;
  EXPECT_EQ(magic, "VEKZ");
  EXPECT_EQ(method, 1u);
  // Header, its zero byte and the compressed bytes must fill the block exactly, with nothing left
  // over.
  EXPECT_EQ(stepToolBlockSize, std::strlen(header) + 1 + compressed);
  EXPECT_LT(compressed, size);

  std::string text;
  // The decoded text is held against the length and checksum of the header, then against what the
  // menu entry returns.
  ASSERT_TRUE(decodeVekz(text, stepToolBlock, stepToolBlockSize));
  EXPECT_EQ(text.size(), size);
  EXPECT_EQ(crc32(text), checksum);
  EXPECT_EQ(textOf("Misc", "StepTool"), text);

  int lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 38);
  CsgModel model;
  std::istringstream in(text);
  std::ostringstream out, err;
  ASSERT_TRUE(model.read(in, out, err));
  ASSERT_EQ(model.primitives.size(), 28u);
  // Four primitives come first, X to Y3. The other 24 are meshes, M0_0 to M0_11 and M1_0 to M1_11,
  // at indices 4 to 27.
  EXPECT_EQ(model.primitives[0]->name(), "X");
  EXPECT_EQ(model.primitives[3]->name(), "Y3");
  EXPECT_EQ(model.primitives[4]->name(), "M0_0");
  EXPECT_EQ(model.primitives[27]->name(), "M1_11");
  for (std::size_t i = 4; i < 28; ++i) {
    const Mesh* mesh = dynamic_cast<const Mesh*>(model.primitives[i].get());
    // The cast gives null for a primitive that is not a Mesh, and the next line would then
    // dereference it.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangles().size(), 48u);
  }
  EXPECT_TRUE(contains(out.str(), "Reading 48 triangles...\nReading 0 quads...\n"));
  EXPECT_EQ(lineOf(text, 29).substr(0, 22), "Tree = (X-(M0_0+(M0_1+");
}

}  // namespace
