// The CSG shape object without drawing: selection, description, settings group and outputs.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "csg/render/CsgShape.h"

namespace {

// Two trees (T = 2) and three primitives (P = 3): indices 0 and 1 pick trees, 2 to 4
// primitives.
const char* const kModel =
    "A = sphere red\n"
    "B = box green translate 0.5 0 0\n"
    "C = sphere blue translate 3 0 0\n"
    "Tree = (A-B)\n"
    "Tree = ((A+B)-C)\n";

class CsgShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::istringstream in(kModel);
    std::ostringstream out, err;
    ASSERT_TRUE(shape_.read(in, out, err)) << err.str();
  }

  CsgShape shape_;
};

TEST(CsgShapeEmptyTest, HasNothingToSelectOrDescribe) {
  CsgShape shape;
  EXPECT_FALSE(shape.current());
  EXPECT_EQ(shape.productCount(), 0);
  EXPECT_EQ(shape.description(), "");
  EXPECT_FALSE(shape.select(0));
}

TEST_F(CsgShapeTest, SelectPicksTreesThenPrimitives) {
  struct Case {
    int index;
    bool selected;
    // The selection's name or description, for the cases that select.
    const char* current;
    int products;
  };
  const Case cases[] = {{0, true, "(A-B)", 1},       {1, true, "((A+B)-C)", 2},
                        {2, true, "A", 1},           {4, true, "C", 1},
                        {5, false, nullptr, 0},      {-1, false, nullptr, 0},
                        {1 << 30, false, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    ASSERT_TRUE(shape_.select(3));  // B, as the selection a failure must keep
    shape_.statistics.drawTime.active = true;
    EXPECT_EQ(shape_.select(c.index), c.selected);
    if (c.selected) {
      EXPECT_EQ(shape_.current()->description(), c.current);
      EXPECT_EQ(shape_.productCount(), c.products);
      EXPECT_FALSE(shape_.statistics.drawTime.active);  // reset
    } else {
      EXPECT_EQ(shape_.current(), shape_.primitives[1]);
      EXPECT_EQ(shape_.productCount(), 1);
      EXPECT_TRUE(shape_.statistics.drawTime.active);  // untouched
    }
  }
}

// A tree whose normal form is too large to build (2^20 products) is refused like a bad
// index: the previous selection stays.
TEST_F(CsgShapeTest, SelectKeepsTheSelectionWhenTheNormalFormIsTooLarge) {
  std::string tree = "(A+B)";
  for (int i = 1; i < 20; ++i) tree = "(" + tree + ".(A+B))";
  std::istringstream in(std::string(kModel) + "Tree = " + tree + "\n");
  std::ostringstream out, err;
  ASSERT_TRUE(shape_.read(in, out, err)) << err.str();
  ASSERT_TRUE(shape_.select(0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(shape_.select(2));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(shape_.current(), shape_.trees[0]);
  EXPECT_EQ(shape_.productCount(), 1);
}

// The model text plus n boxes b0 ... b(n-1), 3 apart along x when spread, else all at the
// origin, and the tree A minus their union.
std::string boxesModel(int n, bool spread) {
  std::string text(kModel);
  for (int i = 0; i < n; ++i) {
    text += "b" + std::to_string(i) + " = box red";
    if (spread) text += " translate " + std::to_string(3 * i) + " 0 0";
    text += "\n";
  }
  // A balanced union, as a chain this long would be nested too deeply for the reader.
  const std::function<std::string(int, int)> unionOf = [&](int from, int to) {
    if (to - from == 1) return "b" + std::to_string(from);
    const int middle = (from + to) / 2;
    return "(" + unionOf(from, middle) + "+" + unionOf(middle, to) + ")";
  };
  return text + "Tree = (A-" + unionOf(0, n) + ")\n";
}

// The graphs take the cheaper form for their density: a product of 20001 items of which
// each overlaps at most its neighbours keeps neighbour lists, one of 5795 items that all
// overlap one another (more edges than the bound allows as lists) a bit matrix. A product of
// 34000 such items needs more than the bound even as a bit matrix: it is refused with a
// message, keeping the previous selection.
TEST_F(CsgShapeTest, SelectRefusesOnlyGraphsThatNeedTooMuchMemory) {
  const int spread = 20000;
  std::istringstream sparse(boxesModel(spread, true));
  std::ostringstream out, err;
  ASSERT_TRUE(shape_.read(sparse, out, err)) << err.str();
  ASSERT_TRUE(shape_.select(2));
  ASSERT_EQ(shape_.productCount(), 1);
  const CsgOverlapGraph& graph = shape_.product(0).graph;
  ASSERT_EQ(graph.size(), spread + 1u);
  EXPECT_EQ(graph.form(), CsgOverlapGraph::Form::lists);
  // A (radius 1 at the origin) meets b0 (-1 to 1 on every axis); boxes 3 apart stay 1 apart.
  EXPECT_EQ(graph.edgeCount(), 1u);
  EXPECT_TRUE(graph.edge(0, 1));

  const int dense = 5794;
  ASSERT_GT((dense + 1.0) * dense / 2.0, static_cast<double>(csgMaxOverlapGraphEdges));
  std::istringstream all(boxesModel(dense, false));
  ASSERT_TRUE(shape_.read(all, out, err)) << err.str();
  ASSERT_TRUE(shape_.select(2));
  const CsgOverlapGraph& matrix = shape_.product(0).graph;
  ASSERT_EQ(matrix.size(), dense + 1u);
  EXPECT_EQ(matrix.form(), CsgOverlapGraph::Form::bits);
  EXPECT_EQ(matrix.edgeCount(), (dense + 1u) * dense / 2u);
  EXPECT_TRUE(matrix.edge(dense, 1));

  std::istringstream tooMany(boxesModel(34000, false));
  ASSERT_TRUE(shape_.read(tooMany, out, err)) << err.str();
  ASSERT_TRUE(shape_.select(0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(shape_.select(2));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "CSG normal form too large for its overlap graphs: more than 16777216 overlapping "
            "item pairs in its products.\n");
  EXPECT_EQ(shape_.current(), shape_.trees[0]);
  EXPECT_EQ(shape_.productCount(), 1);
}

TEST_F(CsgShapeTest, SelectBuildsSimplifiedProductsWithGraphs) {
  ASSERT_TRUE(shape_.select(1));
  ASSERT_EQ(shape_.productCount(), 2);
  // (A-C) + (B-C); C lies away from A, so the first product's items have no edge.
  const CsgProduct& first = shape_.product(0);
  ASSERT_EQ(first.items.size(), 2u);
  EXPECT_EQ(first.items[0].primitive, shape_.primitives[0]);
  EXPECT_FALSE(first.items[1].intersected);
  EXPECT_EQ(first.graph.size(), 2u);
  EXPECT_FALSE(first.graph.edge(0, 1));

  ASSERT_TRUE(shape_.select(0));
  EXPECT_TRUE(shape_.product(0).graph.edge(0, 1));  // A and B overlap
}

TEST_F(CsgShapeTest, DescriptionShowsSelectionThenProducts) {
  ASSERT_TRUE(shape_.select(2));
  EXPECT_EQ(shape_.description(), "A\n(A)");
  // A product of several items adds its subtraction sequence: B alone, once.
  ASSERT_TRUE(shape_.select(0));
  EXPECT_EQ(shape_.description(), "(A-B)\n(A-B)\n1: B ");
  ASSERT_TRUE(shape_.select(1));
  const std::string text = shape_.description();
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)), "((A+B)-C)\n(A-C) + (B-C)");
}

TEST_F(CsgShapeTest, SettingsGroupHoldsModeSolidAndOptions) {
  const ReferenceCountPtr<VekFields> group = shape_.settings();
  EXPECT_EQ(group->name, "shape");
  std::vector<std::string> names;
  for (const auto& child : group->children) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"mode", "solid", "options"}));

  const auto* options = dynamic_cast<const VekFields*>(group->children[2].get());
  ASSERT_NE(options, nullptr);
  names.clear();
  for (const auto& child : options->children) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"zBufferCopy", "sampleDepthComplexity", "cullFaces",
                                             "overlapGraph", "layer", "boundingBoxes",
                                             "limitSubtractions", "nvidiaHardware", "msDriver",
                                             "scsSubtraction", "scsZBufferClip"}));

  // Bound to the shape: the mode is written and read by name, and only the table's names; a
  // refused name keeps the last one set.
  const ReferenceCountPtr<VekField> root(group);
  EXPECT_EQ(group->children[0]->text(), "Preview");
  for (int mode = 0; mode < csgModeCount; ++mode) {
    EXPECT_TRUE(setValue(root, "shape.mode", csgModeNames[mode]));
    EXPECT_EQ(shape_.mode, mode);
  }
  EXPECT_FALSE(setValue(root, "shape.mode", "Bogus"));
  EXPECT_EQ(shape_.mode, csgModeCount - 1);
  EXPECT_TRUE(setValue(root, "shape.solid", "false"));
  EXPECT_FALSE(shape_.solid());
  EXPECT_TRUE(setValue(root, "shape.options.layer", "3"));
  EXPECT_EQ(shape_.options.layer, 3);
  EXPECT_TRUE(setValue(root, "shape.options.scsZBufferClip", "0"));
  EXPECT_FALSE(shape_.options.scsZBufferClip);
}

TEST_F(CsgShapeTest, OutputsDescribeTheProducts) {
  ASSERT_TRUE(shape_.select(0));
  // The scene body of (A-B): the primitives it uses, then its one product.
  std::ostringstream povray;
  EXPECT_TRUE(shape_.povrayProducts(povray));
  EXPECT_EQ(povray.str(),
            "// Primitive shapes\n"
            "\n"
            "// A\n"
            "#declare A = \n"
            "sphere { < 0,0,0 >, 1\n"
            "pigment { color rgb < 1,0,0 >}\n"
            "scale < 1,1,1 > rotate < 0,-0,0 > translate < 0,0,0 > \n"
            "}\n"
            ";\n"
            "\n"
            "// B\n"
            "#declare B = \n"
            "box { < 1,1,1 >, < -1,-1,-1 >\n"
            "pigment { color rgb < 0,1,0 >}\n"
            "scale < 1,1,1 > rotate < 0,-0,0 > translate < 0.5,0,0 > \n"
            "}\n"
            ";\n"
            "\n"
            "// CSG Trees\n"
            "\n"
            "difference {\n"
            "intersection {\n"
            "\tobject { A }\n"
            "}\n"
            "\tobject { B }\n"
            "}\n");

  std::ostringstream dot, latex;
  shape_.writeOverlapDot(dot);
  shape_.writeOverlapLaTeX(latex);
  EXPECT_EQ(dot.str(), "Graph G {\n\tsize = \"3,3\";\nA -- {  }\nB -- {  }\n}\n");
  EXPECT_EQ(latex.str().rfind("\\begin{tabular}{|c|c c|}\\hline\n", 0), 0u);
}

}  // namespace
