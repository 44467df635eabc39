// The viewer's pages that need no window.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "apps/viewer/CsgViewer.h"
#include "csg/render/CsgShape.h"

namespace {

// The Adjacent page shows the matrices of a small selection and only their size for one whose
// matrices would take more than a million characters.
TEST(CsgViewerTest, AdjacencyPage) {
  const auto selected = [](int spheres) {
    auto shape = std::make_unique<CsgShape>();
    std::string text = "B = box gray95\n";
    std::string tree = "B";
    for (int k = 0; k < spheres; ++k) {
      text += "S" + std::to_string(k) + " = sphere gray95 translate " + std::to_string(3 * k) +
              " 0 0\n";
      tree = "(" + tree + "-S" + std::to_string(k) + ")";
    }
    text += "Tree = " + tree + "\n";
    std::istringstream in(text);
    EXPECT_TRUE(shape->read(in));
    EXPECT_TRUE(shape->select(0));
    return shape;
  };
  EXPECT_EQ(adjacencyPageText(*selected(2)), ".X.\nX..\n...");
  EXPECT_EQ(adjacencyPageText(*selected(1100)),
            "The overlap matrices of this selection hold 1212201 cells, too many to show.");
}

}  // namespace
