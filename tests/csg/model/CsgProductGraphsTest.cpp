// Overlap graphs built for products, and their dot, LaTeX and matrix texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgPrimitiveOverlap.h"
#include "csg/model/CsgProductGraphs.h"
#include "csg/model/CsgProducts.h"
#include "tests/csg/model/OverlapFixtures.h"

namespace {

using overlaptest::cube;
using overlaptest::cylinder;
using overlaptest::octahedron;
using overlaptest::Shape;
using overlaptest::sphere;
using overlaptest::translate;

// Makes a product for the text tests from names and flags, where true marks an intersected item
// and false a subtracted one. The spheres all lie at the origin, but no edges follow from that:
// the graph starts empty and the tests set the edges they need by hand.
CsgProduct productOf(const std::vector<std::pair<std::string, bool>>& items) {
  CsgProduct product;
  for (const auto& item : items) {
    product.items.emplace_back(sphere(MatrixIdentity, item.first), item.second);
  }
  // Sized to the items, so that item indices can be used directly in setEdge.
  product.graph = CsgOverlapGraph(static_cast<unsigned int>(items.size()));
  return product;
}

// Covers the ways a pair can be settled: A and B overlap exactly, A and C pass the box test but
// fail the sphere test, and E is far from the rest. D has edges to A and B because a pair without
// an exact test counts as overlapping once the boxes meet, and touching at y = 1 is enough for
// that.
TEST(CsgProductGraphsTest, BuildLinksItemsWhoseBoxesAndShapesOverlap) {
  CsgProduct product;
  product.items.emplace_back(sphere(MatrixIdentity, "A"), true);
  product.items.emplace_back(sphere(translate(1.5, 0.0, 0.0), "B"), false);
  // Boxes overlap, spheres are 2.12 apart.
  product.items.emplace_back(sphere(translate(-1.5, -1.5, 0.0), "C"), false);
  // Touches the boxes of A and B; a box against a sphere has no exact test.
  product.items.emplace_back(cube(Vector(-1.0, 1.0, -1.0), Vector(1.0, 3.0, 1.0), "D"), false);
  product.items.emplace_back(sphere(translate(9.0, 0.0, 0.0), "E"), false);
  EXPECT_EQ(product.graph.size(), 0u);
  // A graph of the wrong size is put in place first; the five rows expected below show that
  // building replaces it.
  product.graph = CsgOverlapGraph(2);
  product.graph.setEdge(0, 1, true);

  buildOverlapGraph(product);
  EXPECT_EQ(product.graph.matrixText(),
            ".X.X.\n"
            "X..X.\n"
            ".....\n"
            "XX...\n"
            ".....");
}

// The graphs built for many products at once, through the sorted boxes and primitives prepared
// once, equal the plain answer of testing every pair of every product on its own. Primitives
// are shared between products and items, a few of them meshes, and some boxes are undefined
// or carry NaN, which must not upset the sort.
TEST(CsgProductGraphsTest, BuildingAllProductsEqualsTestingEveryPair) {
  // The fixed seed repeats the same draws from run to run, so a failing round can be reproduced.
  std::mt19937 random(19031);
  // Positions and sizes on a grid of halves, so that many boxes touch exactly.
  std::uniform_int_distribution<int> halves(-8, 8);
  std::uniform_int_distribution<int> sizes(1, 3);
  const auto position = [&](std::mt19937& r) { return halves(r) * 0.5; };
  const auto size = [&](std::mt19937& r) { return sizes(r) * 0.5; };
  // The four kinds steer pairs to different answers: kind 0 is only moved, kind 1 scales evenly
  // and keeps spheres exact, kind 2 can stretch them into the fallback, and kind 3 tips cylinders
  // off the z axis, which also leads to the fallback.
  const auto place = [&] {
    Matrix m = translate(position(random), position(random), position(random) * 0.5);
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    if (kind == 1) m = m * matrixScale(size(random));
    if (kind == 2) m = m * matrixScale(Vector(size(random), size(random), size(random)));
    if (kind == 3) m = m * matrixRotate(Vector(1.0, 0.0, 0.0), 90.0);
    return m;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<Shape> pool;
    for (int k = 0; k < 24; ++k) {
      const std::string name = "P" + std::to_string(k);
      switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0:
        case 1:
          pool.push_back(sphere(place(), name));
          break;
        case 2:
        case 3:
          pool.push_back(cylinder(place(), name));
          break;
        case 4: {
          const Vector low(position(random), position(random), position(random));
          // The sizes are 0.5, 1 or 1.5, so the high corner lies above the low one on each axis.
          pool.push_back(cube(low, low + Vector(size(random), size(random), size(random)), name));
          break;
        }
        default:
          pool.push_back(octahedron(size(random) * 2.0, place()));
          break;
      }
    }
    CsgProducts products;
    const int productCount = std::uniform_int_distribution<int>(1, 6)(random);
    for (int p = 0; p < productCount; ++p) {
      CsgProduct product;
      // Past 64 items a graph spans several words per row.
      const int itemCount = std::uniform_int_distribution<int>(0, 140)(random);
      for (int i = 0; i < itemCount; ++i) {
        // With 24 shapes for up to 140 items, a larger product must hold the same primitive
        // several times, and such twins are tested against each other like other pairs.
        const Shape& primitive = pool[std::uniform_int_distribution<std::size_t>(0, 23)(random)];
        product.items.emplace_back(primitive, i == 0 || random() % 2 == 0);
        // About one item in ten gets unusual bounds. They are set on the item, and the expected
        // graph below reads the same bounds, so both sides judge the same input.
        const unsigned int odd = random() % 40;
        if (odd == 0) product.items.back().bounds.defined = false;
        if (odd == 1) product.items.back().bounds.min.x = std::nan("");
        if (odd == 2) product.items.back().bounds.max.y = std::nan("");
        if (odd == 3) product.items.back().bounds.max.x = std::numeric_limits<double>::infinity();
      }
      products.push_back(product);
    }

    // One call for the whole list, so that results prepared for one product could wrongly reach
    // another if they were mixed up.
    buildOverlapGraphs(products);
    for (const CsgProduct& product : products) {
      const std::vector<CsgProductItem>& items = product.items;
      // Checked first, because the comparisons below index the graph by item.
      ASSERT_EQ(product.graph.size(), items.size());
      CsgOverlapGraph expected(static_cast<unsigned int>(items.size()));
      for (unsigned int i = 0; i < items.size(); ++i) {
        for (unsigned int j = i + 1; j < items.size(); ++j) {
          // The box test comes first, as in the building itself: a pair whose boxes do not meet
          // gets no edge, whatever the primitives would say. The fallback of 1 makes undecided
          // pairs count as overlapping, and comparing with 0 also accepts the 2 of helix
          // neighbours.
          if (items[i].bounds.intersects(items[j].bounds) &&
              primitivesOverlap(*items[i].primitive, *items[j].primitive, 1) != 0) {
            expected.setEdge(i, j, true);
          }
        }
      }
      ASSERT_EQ(product.graph.matrixText(), expected.matrixText()) << "round " << round;
      for (unsigned int v = 0; v < items.size(); ++v) {
        // The neighbour lists and degrees are compared as well as the matrix text, so that they
        // cannot drift from the edges. The degree must equal the number of edges read across the
        // row.
        ASSERT_EQ(product.graph.neighbours(v), expected.neighbours(v)) << "round " << round;
        unsigned int degree = 0;
        for (unsigned int u = 0; u < items.size(); ++u) degree += product.graph.edge(v, u);
        ASSERT_EQ(product.graph.degree(v), degree);
      }
    }
  }
}

TEST(CsgProductGraphsTest, DotWritesOneBlockPerProductWithSubtractedEdgesOnly) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}}));
  products.push_back(CsgProduct());
  // Edges 0-1, 0-2 and 1-4 each involve an intersected item and must stay out of the text. That
  // leaves P-Q and P-R, each written once, in the line of the item with the lower index, so Q and
  // R have empty braces.
  CsgProduct mixed =
      productOf({{"X", true}, {"Y", true}, {"P", false}, {"Q", false}, {"R", false}});
  mixed.graph.setEdge(0, 1, true);
  mixed.graph.setEdge(0, 2, true);
  mixed.graph.setEdge(1, 4, true);
  mixed.graph.setEdge(2, 3, true);
  mixed.graph.setEdge(2, 4, true);
  products.push_back(mixed);

  std::ostringstream out;
  writeOverlapDot(products, out);
  EXPECT_EQ(out.str(),
            "Graph G {\n"
            "\tsize = \"3,3\";\n"
            "A -- {  }\n"
            "}\n"
            "Graph G {\n"
            "\tsize = \"3,3\";\n"
            "X -- {  }\n"
            "Y -- {  }\n"
            "P -- { Q R  }\n"
            "Q -- {  }\n"
            "R -- {  }\n"
            "}\n");
  // Edges are left out of the text only; the product's graph keeps them after writing.
  EXPECT_TRUE(products[2].graph.edge(0, 1));
}

// Unlike the matrix text, which has a dot on the diagonal, the table marks each item against
// itself. The single edge 0-2 shows up twice, in row A and in row C, and the empty product adds no
// table.
TEST(CsgProductGraphsTest, LaTeXTableBulletsTheDiagonalAndEveryEdge) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}, {"B", false}, {"C", false}}));
  products[0].graph.setEdge(0, 2, true);
  products.push_back(CsgProduct());

  std::ostringstream out;
  writeOverlapLaTeX(products, out);
  EXPECT_EQ(out.str(),
            "\\begin{tabular}{|c|c c c|}\\hline\n"
            "  & A & B & C \\\\ \\hline\n"
            "A & $\\bullet$ &           & $\\bullet$ \\\\\n"
            "B &           & $\\bullet$ &           \\\\\n"
            "C & $\\bullet$ &           & $\\bullet$ \\\\\n"
            "\\hline\\end{tabular}\n");
}

TEST(CsgProductGraphsTest, TextsOfProductsWhoseGraphIsNotBuiltShowNoEdges) {
  CsgProducts products;
  CsgProduct unbuilt = productOf({{"A", false}, {"B", false}});
  // Two items now face a graph of size 0, so the writers must not look up edges by item index
  // without regard to the graph's size.
  unbuilt.graph = CsgOverlapGraph();
  products.push_back(unbuilt);

  std::ostringstream dot;
  writeOverlapDot(products, dot);
  EXPECT_NE(dot.str().find("A -- {  }\nB -- {  }\n"), std::string::npos);
  std::ostringstream latex;
  writeOverlapLaTeX(products, latex);
  // The diagonal bullet does not depend on the graph, so it appears even here.
  EXPECT_NE(latex.str().find("A & $\\bullet$ &           \\\\\n"), std::string::npos);
}

TEST(CsgProductGraphsTest, MatrixTextsOfProductsAreSeparatedByABlankLine) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}, {"B", false}}));
  products[0].graph.setEdge(0, 1, true);
  products.push_back(productOf({{"C", true}}));
  products.push_back(productOf({{"D", true}, {"E", true}}));
  // Rows are joined by one line break and products by two, with nothing after the last row. An
  // item without edges still gives its row, here a single dot for C.
  EXPECT_EQ(overlapMatrixText(products), ".X\nX.\n\n.\n\n..\n..");
  EXPECT_EQ(overlapMatrixText(CsgProducts()), "");
}

}  // namespace
