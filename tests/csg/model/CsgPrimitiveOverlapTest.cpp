// The exact overlap tests of pairs of primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csg/model/CsgPrimitiveOverlap.h"
#include "tests/csg/model/OverlapFixtures.h"
#include "toolkit/shapes/Tube.h"
#include "toolkit/shapes/VekPath3DHelix.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using overlaptest::cube;
using overlaptest::cylinder;
using overlaptest::octahedron;
using overlaptest::Shape;
using overlaptest::sphere;
using overlaptest::translate;

// A fallback no rule returns by itself, so the tests see when a pair falls through.
constexpr int kFallback = 7;

// The rows fix the rule for two spheres: they overlap when the centre distance is strictly less
// than the sum of the radii, so contact at exactly 2 gives 0. Uniform scaling changes the radius:
// scaled by 2, the radii add up to 3, more than 2.5; scaled by 0.5 they add up to 1.5, less than
// 1.6. A sphere stretched unevenly has no single radius, so that pair must come back as the
// fallback.
TEST(CsgPrimitiveOverlapTest, SpheresOverlapWhenCloserThanTheirRadii) {
  struct Case {
    const char* what;
    Matrix a;
    Matrix b;
    // 0 stands for apart and 1 for overlapping; kFallback marks a pair that the exact rule must
    // decline.
    int expected;
  };
  const Case cases[] = {
      {"touching at distance 2", MatrixIdentity, translate(2.0, 0.0, 0.0), 0},
      {"1.999 apart", MatrixIdentity, translate(1.999, 0.0, 0.0), 1},
      {"apart diagonally", translate(1.0, 1.0, 1.0), translate(-1.0, -1.0, -1.0), 0},
      {"scaled by 2, 2.5 apart", matrixScale(2.0), translate(0.0, 2.5, 0.0), 1},
      {"scaled by 0.5, 1.6 apart", matrixScale(0.5), translate(0.0, 0.0, 1.6), 0},
      // A mirror decomposes into negative scales; the mirrored sphere is still a unit sphere.
      {"mirrored on the other", matrixScale(Vector(-1.0, 1.0, 1.0)), MatrixIdentity, 1},
      {"stretched", matrixScale(Vector(1.0, 3.0, 1.0)), translate(0.0, 3.5, 0.0), kFallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(primitivesOverlap(*sphere(c.a), *sphere(c.b), kFallback), c.expected) << c.what;
    // The swapped call guards against a rule that reads the scale or the position of one argument
    // only.
    EXPECT_EQ(primitivesOverlap(*sphere(c.b), *sphere(c.a), kFallback), c.expected) << c.what;
  }
}

// The unit cylinder of these rows has radius 1 and runs from z = 0 to z = 1. The two halves of the
// rule treat contact differently: z ranges that merely touch count as meeting, while circles that
// merely touch do not.
TEST(CsgPrimitiveOverlapTest, UprightCylindersCompareZRangesAndCircles) {
  struct Case {
    const char* what;
    Matrix a;
    Matrix b;
    int expected;
  };
  // Stretched by 4, the first cylinder covers z from 0 to 4 and meets the other, which starts at
  // 3.5. With a negative z scale it covers -1 to 0, so its ends have to be put in order before
  // they are compared. Turned by 90 degrees its axis leaves z, and the pair gets the fallback
  // although it stands well apart.
  const Case cases[] = {
      {"side by side, z ranges touching", MatrixIdentity, translate(1.5, 0.0, 1.0), 1},
      {"circles touching", MatrixIdentity, translate(0.0, 2.0, 0.0), 0},
      {"z ranges apart", MatrixIdentity, translate(0.0, 0.0, 1.5), 0},
      {"one standing on the other, circles apart", MatrixIdentity, translate(3.0, 0.0, 1.0), 0},
      {"stretched along z into the other", matrixScale(Vector(1.0, 1.0, 4.0)),
       translate(0.5, 0.5, 3.5), 1},
      {"turned upside down by a negative z scale", matrixScale(Vector(-1.0, -1.0, -1.0)),
       translate(0.0, 1.5, -1.0), 1},
      // The ellipse reaches y = 3, the unit circle round y = 3.5 comes down to 2.5.
      {"elliptic cross-section", matrixScale(Vector(1.0, 3.0, 1.0)), translate(0.0, 3.5, 0.0), 1},
      {"turned by 90 degrees", matrixRotate(VectorX, 90.0), translate(5.0, 0.0, 0.0), kFallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(primitivesOverlap(*cylinder(c.a), *cylinder(c.b), kFallback), c.expected) << c.what;
    EXPECT_EQ(primitivesOverlap(*cylinder(c.b), *cylinder(c.a), kFallback), c.expected) << c.what;
  }
}

TEST(CsgPrimitiveOverlapTest, PairsWithoutAnExactTestGetTheFallback) {
  // At distance 9 the two shapes are plainly apart, yet the answer is the fallback and not 0,
  // because no exact rule covers a sphere with a cylinder.
  EXPECT_EQ(
      primitivesOverlap(*sphere(MatrixIdentity), *cylinder(translate(9.0, 0.0, 0.0)), kFallback),
      kFallback);
  // This cube and sphere do overlap near the origin. The 0 is the caller's own fallback handed
  // back, so a caller must choose a fallback it can live with.
  EXPECT_EQ(primitivesOverlap(*cube(VectorZero, VectorOne), *sphere(MatrixIdentity), 0), 0);
}

TEST(CsgPrimitiveOverlapTest, HelixSegmentsPlacedAlikeOverlapOnlyTheirNeighbours) {
  // The pieces of the built-in "Convex Helix" model: two turns, 20 segments.
  const VekPath3DHelix path(VectorZero, VectorZ * 5.0, 1.0, 2.0, 0.0);
  const Shape tube = buildTube(path, 0.4, 15, 20, true);
  const auto* pieces = dynamic_cast<const VekShapes*>(tube.get());
  // Fatal checks, since the loops below dereference the pieces and index them.
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->size(), 20u);
  int sharingBoxes = 0;
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    for (std::size_t j = i + 1; j < pieces->size(); ++j) {
      const VekShape& a = *(*pieces)[i];
      const VekShape& b = *(*pieces)[j];
      // Counts pairs further apart along the helix that the box test alone would report as
      // overlapping.
      if (j > i + 1 && a.intersects(b)) ++sharingBoxes;
      // Consecutive pieces share a face and give 2, a value distinct from the 1 of an ordinary
      // overlap; the remaining pairs must give 0.
      EXPECT_EQ(primitivesOverlap(a, b, kFallback), j == i + 1 ? 2 : 0) << i << ", " << j;
    }
  }
  // Some non-neighbours lie in each other's boxes, so the zeros come from the face test.
  EXPECT_GT(sharingBoxes, 0);

  // Placed differently, neighbours are no longer taken as pieces of one solid: the shared
  // face does not count, the box test finds them overlapping.
  const Shape shifted = buildTube(path, 0.4, 15, 20, true);
  // The tube was built a second time so that moving its piece 1 leaves the first tube's pieces
  // where they are.
  auto* moved = dynamic_cast<VekShapes*>(shifted.get());
  ASSERT_NE(moved, nullptr);
  (*moved)[1]->setTransformation(translate(0.001, 0.0, 0.0));
  // The same two neighbours gave 2 above; a shift of 0.001 is enough to change the answer to 1.
  EXPECT_EQ(primitivesOverlap(*(*pieces)[0], *(*moved)[1], kFallback), 1);
}

// The octahedron has its tips at distance 2 from its centre, so a point is inside when |x| + |y| +
// |z| is below 2. The box inside the mesh is found by its corners, at 0.6, as no mesh edge comes
// near it. The box round the tip has its nearest corners at 1.95 + 0.05 + 0.05 = 2.05, just
// outside, so the mesh edges running into it must decide.
TEST(CsgPrimitiveOverlapTest, MeshAgainstABoxLooksForCornersInsideAndEdgesThrough) {
  struct Case {
    const char* what;
    // Applies to the mesh alone; the box is given in world coordinates, so a test that ignored the
    // placement would miss the box at x = 10.
    Matrix place;
    Vector low;
    Vector high;
    int expected;
  };
  const Case cases[] = {
      {"boxes apart", MatrixIdentity, Vector(3.0, 3.0, 3.0), Vector(4.0, 4.0, 4.0), 0},
      {"box inside the mesh", MatrixIdentity, Vector(-0.2, -0.2, -0.2), Vector(0.2, 0.2, 0.2), 1},
      {"box inside the moved mesh", translate(10.0, 0.0, 0.0), Vector(9.8, -0.2, -0.2),
       Vector(10.2, 0.2, 0.2), 1},
      {"box round a tip, no corner inside", MatrixIdentity, Vector(1.95, -0.05, -0.05),
       Vector(2.5, 0.05, 0.05), 1},
      {"box in the empty corner of the mesh's box", MatrixIdentity, Vector(1.5, 1.5, 1.5),
       Vector(1.9, 1.9, 1.9), 0},
  };
  for (const Case& c : cases) {
    const Shape mesh = octahedron(2.0, c.place);
    const Shape box = cube(c.low, c.high);
    EXPECT_EQ(primitivesOverlap(*mesh, *box, kFallback), c.expected) << c.what;
    EXPECT_EQ(primitivesOverlap(*box, *mesh, kFallback), c.expected) << c.what;
  }
}

// A hit needs a stretch of the segment's parameter inside the box, not a single value. From (2, 2,
// 0) to (0, 0, 2) the x and y slabs are entered at the halfway point, exactly where the z slab is
// left, so touching the corner (1, 1, 1) is no hit. The single point inside counts because it lies
// in the box for the whole parameter range. Segments along z have no x or y direction, so those
// slabs can only be checked by position.
TEST(CsgPrimitiveOverlapTest, SegmentHitsBoxOnlyThroughAStretchOfIt) {
  struct Case {
    const char* what;
    Vector p0;
    Vector p1;
    bool expected;
  };
  const Case cases[] = {
      {"straight through", Vector(-1.0, 0.5, 0.5), Vector(2.0, 0.5, 0.5), true},
      {"straight through backwards", Vector(2.0, 0.5, 0.5), Vector(-1.0, 0.5, 0.5), true},
      {"passing above", Vector(-1.0, 1.5, 0.5), Vector(2.0, 1.5, 0.5), false},
      {"diagonally through", Vector(-1.0, -1.0, -1.0), Vector(2.0, 2.0, 2.0), true},
      {"wholly inside", Vector(0.2, 0.3, 0.4), Vector(0.8, 0.7, 0.6), true},
      {"stopping short", Vector(-1.0, 0.5, 0.5), Vector(-0.5, 0.5, 0.5), false},
      {"ending on a face", Vector(-1.0, 0.5, 0.5), Vector(0.0, 0.5, 0.5), false},
      {"touching a corner only", Vector(2.0, 2.0, 0.0), Vector(0.0, 0.0, 2.0), false},
      {"along z inside the other slabs", Vector(0.5, 0.5, -1.0), Vector(0.5, 0.5, 2.0), true},
      {"along z outside the x slab", Vector(1.5, 0.5, -1.0), Vector(1.5, 0.5, 2.0), false},
      {"a single point inside", Vector(0.5, 0.5, 0.5), Vector(0.5, 0.5, 0.5), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segmentHitsBox(c.p0, c.p1, VectorZero, VectorOne), c.expected) << c.what;
  }
}

}  // namespace
