// The Menger sponge model: read as a model, the cube minus its bars leaves exactly the cells
// of the sponge, with no bar that another one makes redundant.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/MengerSponge.h"
#include "csg/model/CsgModel.h"
#include "toolkit/math/BoundingBox.h"

namespace {

// Whether some level of the three base-3 coordinates of the cell has two digits equal to 1.
bool removed(int x, int y, int z, int level) {
  for (int k = 0; k < level; ++k, x /= 3, y /= 3, z /= 3) {
    if ((x % 3 == 1) + (y % 3 == 1) + (z % 3 == 1) >= 2) return true;
  }
  return false;
}

TEST(MengerSpongeTest, CubeMinusBarsLeavesTheSpongeCells) {
  struct Case {
    int level;
    int bars;
    int cells;
  };
  for (const Case c : {Case{1, 3, 20}, Case{2, 27, 400}, Case{3, 219, 8000}}) {
    CsgModel model;
    std::istringstream in(mengerSpongeModelText(c.level));
    std::ostringstream out, err;
    ASSERT_TRUE(model.read(in, out, err)) << err.str();
    ASSERT_EQ(model.trees.size(), 1u);
    ASSERT_EQ(model.primitives.size(), static_cast<std::size_t>(1 + c.bars)) << c.level;

    // Boxes under scalings and translations: their bounding boxes are the solids.
    std::vector<BoundingBox> boxes(model.primitives.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) model.primitives[i]->boundingBox(boxes[i]);
    int edge = 1;
    for (int k = 0; k < c.level; ++k) edge *= 3;
    const double half = edge / 2.0;
    EXPECT_EQ(boxes[0].min, Vector(-half, -half, -half));
    EXPECT_EQ(boxes[0].max, Vector(half, half, half));

    const auto inside = [](const BoundingBox& box, const Vector& p) {
      return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y &&
             p.z > box.min.z && p.z < box.max.z;
    };
    int kept = 0;
    std::vector<int> alone(boxes.size(), 0);
    for (int x = 0; x < edge; ++x) {
      for (int y = 0; y < edge; ++y) {
        for (int z = 0; z < edge; ++z) {
          const Vector centre(x + 0.5 - half, y + 0.5 - half, z + 0.5 - half);
          ASSERT_TRUE(inside(boxes[0], centre));
          int holders = 0;
          std::size_t holder = 0;
          for (std::size_t i = 1; i < boxes.size(); ++i) {
            if (inside(boxes[i], centre)) {
              ++holders;
              holder = i;
            }
          }
          EXPECT_EQ(holders > 0, removed(x, y, z, c.level)) << x << ' ' << y << ' ' << z;
          kept += holders == 0;
          if (holders == 1) ++alone[holder];
        }
      }
    }
    EXPECT_EQ(kept, c.cells) << "level " << c.level;
    // Every bar takes away some cell that no other bar does: none could be left out.
    for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_GT(alone[i], 0) << "bar " << i;
  }
}

}  // namespace
