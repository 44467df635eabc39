// Primitive overlap tests, the overlap graph with its walks, and its dot, LaTeX and matrix texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "csg/model/CsgPrimitiveOverlap.h"
#include "csg/model/CsgProductGraphs.h"
#include "csg/model/CsgProducts.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/Tube.h"
#include "toolkit/shapes/VekPath3DHelix.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using Shape = ReferenceCountPtr<VekShape>;

// A fallback no rule returns by itself, so the tests see when a pair falls through.
constexpr int kFallback = 7;

// Takes over a freshly created shape and returns the counted pointer that owns it from then on, so
// callers pass the result of new and keep no raw pointer of their own.
Shape placed(VekShape* shape, const std::string& name, const Matrix& place) {
  shape->setName(name);
  shape->setTransformation(place);
  return Shape(shape);
}

// A sphere of radius 1 round the origin before the matrix is applied, so two of them under plain
// translations meet when their centres are less than 2 apart.
Shape sphere(const Matrix& place, const std::string& name = "S") {
  return placed(new GlutSphere(true, 1.0, 15, 15), name, place);
}

// Before the matrix is applied the cylinder has radius 1 and stands on the plane z = 0, reaching
// up to z = 1. It is not centred: stretched by 4 it covers z from 0 to 4, which is why it meets
// one starting at 3.5 in the cylinder test.
Shape cylinder(const Matrix& place, const std::string& name = "C") {
  return placed(new GlutCylinder(true, 1.0, 1.0, 15, 10, 5), name, place);
}

// The cube places itself from the two corners.
Shape cube(const Vector& low, const Vector& high, const std::string& name = "B") {
  auto* shape = new GlutCube(true, low, high);
  shape->setName(name);
  return Shape(shape);
}

// The octahedron |x| + |y| + |z| <= size, as eight outward-facing triangles.
Shape octahedron(double size, const Matrix& place) {
  auto* mesh = new Mesh();
  // The two loops add the six tips in the order +x, -x, +y, -y, +z, -z. The face loop below
  // computes its vertex numbers from exactly this order, so the two must change together.
  for (int axis = 0; axis < 3; ++axis) {
    for (double sign : {1.0, -1.0}) {
      Vector tip;
      tip[axis] = sign * size;
      mesh->addVertex(MeshVertex{tip, tip, Vector()});
    }
  }
  // Vertex 2 axis + (0 for +, 1 for -).
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      for (int sz = 0; sz < 2; ++sz) {
        const MeshVertex& x = mesh->vertex(static_cast<std::size_t>(sx));
        const MeshVertex& y = mesh->vertex(static_cast<std::size_t>(2 + sy));
        const MeshVertex& z = mesh->vertex(static_cast<std::size_t>(4 + sz));
        // (y - x) x (z - x) points outwards when an even number of signs is negative.
        if ((sx + sy + sz) % 2 == 0) {
          // With all signs positive and size s, (y - x) x (z - x) is (-s, s, 0) x (-s, 0, s) =
          // (s², s², s²), which points away from the origin. Flipping one sign mirrors the face
          // and turns its winding round, so the other branch swaps y and z to bring the normal
          // outwards again.
          mesh->addTriangle(x, y, z);
        } else {
          mesh->addTriangle(x, z, y);
        }
      }
    }
  }
  return placed(mesh, "M", place);
}

Matrix translate(double x, double y, double z) {
  return matrixTranslate(Vector(x, y, z));
}

// Distance is compared strictly with the sum of the scaled radii: radius 2 plus 1 is 3, more than
// 2.5, so that pair overlaps, while 0.5 plus 1 is 1.5, less than 1.6, so that one does not. The
// rule needs scales of equal size on all three axes; a stretched sphere is an ellipsoid and gets
// the fallback.
TEST(CsgPrimitiveOverlapTest, SpheresOverlapWhenCloserThanTheirRadii) {
  // The expected value is an int because the answer is more than yes or no: 0 means apart, 1
  // overlapping, and a pair no rule decides returns the caller's fallback. The helix test below
  // adds 2 for neighbouring pieces of one solid.
  struct Case {
    const char* what;
    Matrix a;
    Matrix b;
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
    // Each pair is asked in both orders, since the answer must not depend on which shape comes
    // first. The temporary shapes live until the end of the full expression, so the references
    // passed in stay valid during the call.
    EXPECT_EQ(primitivesOverlap(*sphere(c.a), *sphere(c.b), kFallback), c.expected) << c.what;
    EXPECT_EQ(primitivesOverlap(*sphere(c.b), *sphere(c.a), kFallback), c.expected) << c.what;
  }
}

// The two comparisons treat contact differently. Z ranges that only touch count as meeting, so [0,
// 1] and [1, 2] with circles 1.5 apart give 1, while circles that only touch, 2 apart with radius
// 1 each, give 0. Both parts must hold for an overlap, and a cylinder whose axis is turned away
// from z leaves this rule for the fallback.
TEST(CsgPrimitiveOverlapTest, UprightCylindersCompareZRangesAndCircles) {
  struct Case {
    const char* what;
    Matrix a;
    Matrix b;
    int expected;
  };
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
  // These two are far apart, yet the fallback comes back rather than 0: the function does not
  // compare bounding boxes first for such a pair. Callers that want distant shapes ruled out must
  // test the boxes before they call, as the reference loop of the all-pairs test does.
  EXPECT_EQ(
      primitivesOverlap(*sphere(MatrixIdentity), *cylinder(translate(9.0, 0.0, 0.0)), kFallback),
      kFallback);
  // The cube from (0, 0, 0) to (1, 1, 1) plainly reaches into the unit sphere, so a result of 0
  // can only be the fallback passed in, not a finding about the shapes.
  EXPECT_EQ(primitivesOverlap(*cube(VectorZero, VectorOne), *sphere(MatrixIdentity), 0), 0);
}

TEST(CsgPrimitiveOverlapTest, HelixSegmentsPlacedAlikeOverlapOnlyTheirNeighbours) {
  // The pieces of the built-in "Convex Helix" model: two turns, 20 segments.
  const VekPath3DHelix path(VectorZero, VectorZ * 5.0, 1.0, 2.0, 0.0);
  const Shape tube = buildTube(path, 0.4, 15, 20, true);
  // The cast only borrows the object; tube has to stay alive as long as pieces is used. The
  // assertions on the pointer and on the count come before the loops because those dereference the
  // pointer and expect 20 pieces.
  const auto* pieces = dynamic_cast<const VekShapes*>(tube.get());
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->size(), 20u);
  int sharingBoxes = 0;
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    for (std::size_t j = i + 1; j < pieces->size(); ++j) {
      const VekShape& a = *(*pieces)[i];
      const VekShape& b = *(*pieces)[j];
      // Neighbours are left out of this count because they share a face and their boxes meet
      // anyway. Only pairs at least two places apart can show that the box test alone would have
      // answered wrongly.
      if (j > i + 1 && a.intersects(b)) ++sharingBoxes;
      // Neighbouring segments return 2, a value of its own, so a caller can tell pieces joined at
      // a common face from a plain overlap of 1. A caller that only compares with 0 still links
      // them.
      EXPECT_EQ(primitivesOverlap(a, b, kFallback), j == i + 1 ? 2 : 0) << i << ", " << j;
    }
  }
  // Some non-neighbours lie in each other's boxes, so the zeros come from the face test.
  EXPECT_GT(sharingBoxes, 0);

  // Placed differently, neighbours are no longer taken as pieces of one solid: the shared
  // face does not count, the box test finds them overlapping.
  const Shape shifted = buildTube(path, 0.4, 15, 20, true);
  // A second tube of the same measurements is built so that one piece can be moved while the piece
  // it is compared with, from the first tube, stays where it was.
  auto* moved = dynamic_cast<VekShapes*>(shifted.get());
  ASSERT_NE(moved, nullptr);
  (*moved)[1]->setTransformation(translate(0.001, 0.0, 0.0));
  EXPECT_EQ(primitivesOverlap(*(*pieces)[0], *(*moved)[1], kFallback), 1);
}

// The octahedron of size 2 holds the points with |x| + |y| + |z| <= 2. The small box's corners sum
// to 0.6 and lie inside. The box round the tip has its nearest corners at 1.95 + 0.05 + 0.05 =
// 2.05, just outside, so corners of the box alone would miss it. The last box starts at 4.5,
// outside the mesh although within its bounding box from -2 to 2.
TEST(CsgPrimitiveOverlapTest, MeshAgainstABoxLooksForCornersInsideAndEdgesThrough) {
  struct Case {
    const char* what;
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

// A hit needs a common part of some length along the segment. The line from (2, 2, 0) to (0, 0, 2)
// is within the x and y slabs from its midpoint on and within the z slab up to its midpoint, so it
// shares just the corner (1, 1, 1) and misses. Segments along z do not move in x or y, so there
// their position alone decides. A point inside counts as a hit although its length is zero.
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

TEST(CsgOverlapGraphTest, EdgesAreSymmetricAndCopiesIndependent) {
  CsgOverlapGraph graph(4);
  EXPECT_EQ(graph.size(), 4u);
  graph.setEdge(0, 2, true);
  graph.setEdge(2, 3, true);
  EXPECT_TRUE(graph.edge(2, 0));
  EXPECT_FALSE(graph.edge(0, 1));
  // A vertex number beyond the size is answered with false instead of being an error.
  EXPECT_FALSE(graph.edge(9, 0));
  EXPECT_EQ(graph.degree(2), 2u);

  CsgOverlapGraph copy = graph;
  // The edge was set as (0, 2) and is cleared as (2, 0), so both directions must vanish together.
  // The original is checked afterwards to show that the copy shares no storage with it.
  copy.setEdge(2, 0, false);
  EXPECT_FALSE(copy.edge(0, 2));
  EXPECT_FALSE(copy.edge(2, 0));
  EXPECT_EQ(copy.degree(0), 0u);
  EXPECT_EQ(copy.degree(2), 1u);
  EXPECT_TRUE(graph.edge(0, 2));

  const std::string before = graph.matrixText();
  // Vertex 1 has no edges, so isolating it must change nothing. Isolating 2 then removes both
  // remaining edges, and the degrees of 0 and 3 must drop along with its own.
  graph.isolate(1);
  EXPECT_EQ(graph.matrixText(), before);
  graph.isolate(2);
  EXPECT_EQ(graph.degree(0), 0u);
  EXPECT_EQ(graph.degree(2), 0u);
  EXPECT_EQ(graph.degree(3), 0u);
}

TEST(CsgOverlapGraphTest, MatrixTextMarksEdgesButNotTheDiagonal) {
  CsgOverlapGraph pair(2);
  pair.setEdge(0, 1, true);
  // There is one line per vertex, with a newline between lines and none after the last. A graph
  // without vertices therefore gives an empty text.
  EXPECT_EQ(pair.matrixText(), ".X\nX.");

  CsgOverlapGraph three(3);
  three.setEdge(0, 2, true);
  EXPECT_EQ(three.matrixText(), "..X\n...\nX..");
  EXPECT_EQ(CsgOverlapGraph().matrixText(), "");
}

CsgOverlapGraph graphOf(unsigned int n,
                        const std::vector<std::pair<unsigned int, unsigned int>>& edges) {
  CsgOverlapGraph graph(n);
  for (const auto& e : edges) graph.setEdge(e.first, e.second, true);
  return graph;
}

using Vertices = std::vector<unsigned int>;

TEST(CsgOverlapGraphTest, LeavesArePeeledPassByPass) {
  // A star: the centre loses its edges but is left for the components.
  CsgOverlapGraph star = graphOf(4, {{0, 1}, {0, 2}, {0, 3}});
  std::vector<bool> done(4, false);
  // At the start of the pass the centre has degree 3, so it is not a leaf. Once the three leaves
  // are gone it has degree 0, which is no leaf either, so it stays unflagged and component returns
  // it as a part of one vertex.
  EXPECT_EQ(star.leaves(done), (Vertices{1, 2, 3}));
  EXPECT_EQ(done, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(star.degree(0), 0u);
  EXPECT_EQ(star.component(done), (Vertices{0}));
  EXPECT_TRUE(star.component(done).empty());

  // A path is peeled from both ends, two vertices per pass; its middle is left without edges.
  CsgOverlapGraph path = graphOf(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  std::vector<bool> pathDone(5, false);
  // The first pass takes 0 and 4; that leaves 1 and 3 with one edge each for the second. Vertex 2
  // then has none left. The result lists the passes in turn, each in increasing order, and is not
  // sorted as a whole.
  EXPECT_EQ(path.leaves(pathDone), (Vertices{0, 4, 1, 3}));
  EXPECT_FALSE(pathDone[2]);

  // Flagged vertices are passed over although they have one edge.
  CsgOverlapGraph pair = graphOf(3, {{0, 2}});
  std::vector<bool> pairDone = {true, false, false};
  // A flag keeps a vertex from being taken but does not remove its edges: the edge to the flagged
  // vertex 0 still gives 2 its degree of 1.
  EXPECT_EQ(pair.leaves(pairDone), (Vertices{2}));
}

TEST(CsgOverlapGraphTest, RingsAreWalkedTowardsTheSmallerNeighbour) {
  // A square 0-2-1-3 and a triangle 4-5-6.
  CsgOverlapGraph graph = graphOf(7, {{0, 3}, {3, 1}, {1, 2}, {2, 0}, {4, 5}, {5, 6}, {6, 4}});
  std::vector<bool> done(7, false);
  // Vertex 0 has the neighbours 2 and 3 and the walk leaves through 2; from there each step takes
  // the neighbour it did not come from, giving 1, then 3, then 0 again. A ring that was found is
  // flagged and loses its edges, while the triangle keeps its own.
  EXPECT_EQ(graph.ring(done), (Vertices{0, 2, 1, 3}));
  EXPECT_EQ(done, (std::vector<bool>{true, true, true, true, false, false, false}));
  EXPECT_EQ(graph.degree(1), 0u);
  EXPECT_EQ(graph.degree(5), 2u);
  EXPECT_EQ(graph.ring(done), (Vertices{4, 5, 6}));
  EXPECT_TRUE(graph.ring(done).empty());

  // A triangle with a tail is no ring: the walk stops at the vertex of degree 3.
  CsgOverlapGraph tailed = graphOf(4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}});
  std::vector<bool> tailedDone(4, false);
  EXPECT_TRUE(tailed.ring(tailedDone).empty());
  // A search that finds no ring must leave flags and edges untouched, since the later walks work
  // on the same graph and flags.
  EXPECT_EQ(tailedDone, std::vector<bool>(4, false));
  EXPECT_EQ(tailed.degree(2), 3u);

  // Nor is a cycle through a flagged vertex.
  CsgOverlapGraph flagged = graphOf(3, {{0, 1}, {1, 2}, {2, 0}});
  std::vector<bool> flaggedDone = {false, true, false};
  EXPECT_TRUE(flagged.ring(flaggedDone).empty());
}

TEST(CsgOverlapGraphTest, ComponentsAreSearchedBreadthFirst) {
  // Neighbours are queued in increasing order; 3 is reached twice and taken once.
  CsgOverlapGraph graph = graphOf(7, {{0, 4}, {0, 1}, {1, 3}, {4, 3}, {3, 2}, {5, 6}});
  std::vector<bool> done(7, false);
  // Vertex 0 queues 1 and 4, vertex 1 queues 3, vertex 4 finds 3 already queued, and 3 queues 2.
  // The whole part then loses its edges, and 5-6 is left for the next call.
  EXPECT_EQ(graph.component(done), (Vertices{0, 1, 4, 3, 2}));
  EXPECT_EQ(graph.degree(3), 0u);
  EXPECT_TRUE(graph.edge(5, 6));
  EXPECT_EQ(graph.component(done), (Vertices{5, 6}));
  EXPECT_EQ(done, std::vector<bool>(7, true));
  EXPECT_TRUE(graph.component(done).empty());

  // The search starts at the first unflagged vertex and does not cross flagged ones.
  CsgOverlapGraph chain = graphOf(4, {{0, 1}, {1, 2}, {2, 3}});
  std::vector<bool> chainDone = {true, false, true, false};
  // Vertex 1 is the first one not flagged, and both its neighbours are, so it stands alone. Vertex
  // 3 is also free but cannot be reached, and would need another call.
  EXPECT_EQ(chain.component(chainDone), (Vertices{1}));
}

// A plain matrix with the graph's operations and walks written the simplest way, against
// which the graph is compared.
class DenseGraph {
 public:
  explicit DenseGraph(unsigned int n) : edges_(n, std::vector<bool>(n, false)) {}

  unsigned int size() const { return static_cast<unsigned int>(edges_.size()); }
  // There is no range check here, unlike in the graph under test, so callers keep both numbers
  // below size().
  bool edge(unsigned int i, unsigned int j) const { return edges_[i][j]; }
  void setEdge(unsigned int i, unsigned int j, bool value) { edges_[i][j] = edges_[j][i] = value; }
  void isolate(unsigned int v) {
    for (unsigned int u = 0; u < size(); ++u) setEdge(u, v, false);
  }
  // Scanning upwards yields the neighbours in increasing order. The direction of ring and the
  // queue order of component both rest on that.
  Vertices neighbours(unsigned int v) const {
    Vertices found;
    for (unsigned int u = 0; u < size(); ++u) {
      if (edges_[v][u]) found.push_back(u);
    }
    return found;
  }
  // Counted afresh from the matrix on every call, so the degree cannot fall out of step with the
  // edges after an edit.
  unsigned int degree(unsigned int v) const {
    return static_cast<unsigned int>(neighbours(v).size());
  }

  Vertices leaves(std::vector<bool>& done) {
    Vertices taken;
    for (;;) {
      Vertices pass;
      for (unsigned int v = 0; v < size(); ++v) {
        if (!done[v] && degree(v) == 1) pass.push_back(v);
      }
      if (pass.empty()) return taken;
      for (const unsigned int v : pass) {
        done[v] = true;
        taken.push_back(v);
      }
      // Edges are removed only after the whole pass has been collected. Of two vertices joined
      // only to each other, both have degree 1 and both are taken; isolating the first at once
      // would leave the second with degree 0 and lose it. The loop ends because each pass flags at
      // least one more vertex.
      for (const unsigned int v : pass) isolate(v);
    }
  }
  Vertices ring(std::vector<bool>& done, unsigned int from = 0) {
    for (unsigned int start = from; start < size(); ++start) {
      if (done[start] || degree(start) != 2) continue;
      // The path starts with two vertices, so the predecessor read below as path[path.size() - 2]
      // exists from the first step on.
      Vertices path = {start, neighbours(start)[0]};
      for (;;) {
        const unsigned int u = path.back();
        // A flagged vertex or one with another degree than 2 ends this walk only; the outer loop
        // goes on with the next start. Nothing has been changed up to here, so a failed walk needs
        // no undoing.
        if (done[u] || degree(u) != 2) break;
        const Vertices next = neighbours(u);
        // Of the two neighbours, one is the vertex just left, and the walk takes the other. Since
        // every vertex on the path has exactly two edges, the walk cannot run into its own middle:
        // it either returns to start or breaks off.
        const unsigned int step = next[0] != path[path.size() - 2] ? next[0] : next[1];
        if (step == start) {
          for (const unsigned int v : path) done[v] = true;
          for (const unsigned int v : path) isolate(v);
          return path;
        }
        path.push_back(step);
      }
    }
    return {};
  }
  Vertices component(std::vector<bool>& done, unsigned int from = 0) {
    Vertices found;
    for (unsigned int v = from; v < size() && found.empty(); ++v) {
      if (!done[v]) found.push_back(v);
    }
    // The vector is both the queue and the result. It is indexed rather than iterated because
    // push_back inside the loop may move its storage.
    for (std::size_t k = 0; k < found.size(); ++k) {
      done[found[k]] = true;
      for (const unsigned int u : neighbours(found[k])) {
        // Flags are set when a vertex is visited, not when it is queued, so the search through
        // found is what keeps a vertex reached by two paths from being queued twice.
        if (!done[u] && std::find(found.begin(), found.end(), u) == found.end()) {
          found.push_back(u);
        }
      }
    }
    // The edges go only after the search, which needs them to find its way. With no unflagged
    // vertex from the start on, found is empty and nothing is changed.
    for (const unsigned int v : found) isolate(v);
    return found;
  }
  std::string matrixText() const {
    std::string text;
    for (unsigned int j = 0; j < size(); ++j) {
      if (j > 0) text += '\n';
      for (unsigned int k = 0; k < size(); ++k) text += edges_[k][j] ? 'X' : '.';
    }
    return text;
  }

 private:
  // Square and symmetric at all times, because setEdge is the only writer and sets both halves.
  std::vector<std::vector<bool>> edges_;
};

// The assertions return from this function only, not from the test that calls it. Callers wrap it
// in ASSERT_NO_FATAL_FAILURE so that a mismatch stops them too.
void expectSameGraph(const CsgOverlapGraph& graph, const DenseGraph& reference) {
  ASSERT_EQ(graph.size(), reference.size());
  std::size_t ends = 0;
  for (unsigned int v = 0; v < reference.size(); ++v) {
    ASSERT_EQ(graph.neighbours(v), reference.neighbours(v)) << "vertex " << v;
    ASSERT_EQ(graph.degree(v), reference.degree(v)) << "vertex " << v;
    for (unsigned int u = 0; u < reference.size(); ++u) {
      ASSERT_EQ(graph.edge(v, u), reference.edge(v, u)) << v << ", " << u;
    }
    ends += reference.degree(v);
  }
  // Adding up the degrees counts each edge once at either end, hence the half.
  ASSERT_EQ(graph.edgeCount(), ends / 2);
  ASSERT_EQ(graph.matrixText(), reference.matrixText());
}

// Seeded random graphs in both forms, of up to 40 vertices and, one round in four, up to 140
// (rows of several words in the matrix), go through random edits, isolations and walks
// (with random flags and starts), and copies edited apart from them; after every step the
// graph, the walk's result and its flags equal the matrix's.
TEST(CsgOverlapGraphTest, GraphsAndTheirWalksMatchAPlainMatrix) {
  std::mt19937 random(16);
  // Gives 0 to n - 1 and needs n of at least 1, because n - 1 would wrap round for 0. The callers
  // see to that with the added 1 and with their checks on n.
  const auto below = [&](unsigned int n) {
    return std::uniform_int_distribution<unsigned int>(0, n - 1)(random);
  };
  for (int round = 0; round < 800; ++round) {
    const CsgOverlapGraph::Form form =
        round % 2 == 0 ? CsgOverlapGraph::Form::lists : CsgOverlapGraph::Form::bits;
    SCOPED_TRACE("round " + std::to_string(round));
    // The size may be 0 as well. Rounds 0 and 1 of each eight are the large ones, one for either
    // form, so both meet graphs of up to 140 vertices.
    const unsigned int n = below(round % 8 < 2 ? 141 : 41);
    CsgOverlapGraph graph(n, form);
    DenseGraph reference(n);
    // Sparse graphs give leaves and rings, dense ones large components.
    const unsigned int density = 1 + below(8);
    for (unsigned int i = 0; i < n; ++i) {
      for (unsigned int j = i + 1; j < n; ++j) {
        // The chance of an edge is about density / (4 n), so a vertex has roughly density / 4
        // neighbours whatever n is. With n = 40 and density 8 it is 1 in 21, nearly two neighbours
        // each; with density 1 it is 1 in 161 and most vertices stay alone.
        if (below(4 * n / density + 1) == 0) {
          graph.setEdge(i, j, true);
          reference.setEdge(i, j, true);
        }
      }
    }
    if (n > 3 && below(2) == 0) {
      // A ring over random vertices.
      Vertices order(n);
      for (unsigned int v = 0; v < n; ++v) order[v] = v;
      std::shuffle(order.begin(), order.end(), random);
      // Ranges from 3, the shortest cycle, to n. The modulo below joins the last vertex to the
      // first. Random edges already present may still keep the cycle from counting as a ring.
      const unsigned int length = 3 + below(n - 2);
      for (unsigned int k = 0; k < length; ++k) {
        graph.setEdge(order[k], order[(k + 1) % length], true);
        reference.setEdge(order[k], order[(k + 1) % length], true);
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectSameGraph(graph, reference));
    for (int step = 0; step < 12 && n >= 2; ++step) {
      const unsigned int i = below(n);
      // The offset from i runs from 1 to n - 1, so j is never i and no edge joins a vertex to
      // itself. With n = 5 and i = 3 the choices are 4, 0, 1 and 2. This is why the steps need at
      // least two vertices.
      const unsigned int j = (i + 1 + below(n - 1)) % n;
      std::vector<bool> done(n);
      // The flags are drawn anew in each step, while the graph keeps the changes of the steps
      // before. Both sides get their own copy, because the walks write to it.
      for (unsigned int v = 0; v < n; ++v) done[v] = below(6) == 0;
      std::vector<bool> referenceDone = done;
      switch (below(8)) {
        case 0:
        case 1: {
          const bool value = below(3) != 0;
          graph.setEdge(i, j, value);
          reference.setEdge(i, j, value);
          break;
        }
        case 2:
          graph.isolate(i);
          reference.isolate(i);
          break;
        case 3:
          ASSERT_EQ(graph.leaves(done), reference.leaves(referenceDone));
          break;
        case 4:
          ASSERT_EQ(graph.ring(done, i), reference.ring(referenceDone, i));
          break;
        case 5:
          ASSERT_EQ(graph.component(done, i), reference.component(referenceDone, i));
          break;
        case 6: {
          // Every ring, then every component, each search going on after the last one found,
          // as the sequences take them, against searches from the first vertex.
          for (Vertices ring = graph.ring(done);; ring = graph.ring(done, ring.front() + 1)) {
            ASSERT_EQ(ring, reference.ring(referenceDone));
            // The check has to come before the loop's step, which reads ring.front() and would be
            // undefined on an empty vector. Going on after the front loses nothing: a ring is cut
            // off from all other vertices, so removing it cannot turn an earlier start into a
            // ring.
            if (ring.empty()) break;
          }
          for (Vertices part = graph.component(done);;
               part = graph.component(done, part.front() + 1)) {
            ASSERT_EQ(part, reference.component(referenceDone));
            if (part.empty()) break;
          }
          break;
        }
        default: {
          // A copy edited and walked leaves the graph as it was.
          CsgOverlapGraph copy = graph;
          copy.setEdge(i, j, !copy.edge(i, j));
          copy.isolate(j);
          std::vector<bool> copyDone = done;
          copy.leaves(copyDone);
          copy.component(copyDone);
          break;
        }
      }
      ASSERT_EQ(done, referenceDone) << "step " << step;
      ASSERT_NO_FATAL_FAILURE(expectSameGraph(graph, reference)) << "step " << step;
    }
  }
}

// Products over named placeholder spheres whose graphs the tests set by hand.
CsgProduct productOf(const std::vector<std::pair<std::string, bool>>& items) {
  CsgProduct product;
  for (const auto& item : items) {
    // All the spheres lie in the same place and would overlap one another, so the tests set the
    // edges themselves and do not run the builder on these products.
    product.items.emplace_back(sphere(MatrixIdentity, item.first), item.second);
  }
  product.graph = CsgOverlapGraph(static_cast<unsigned int>(items.size()));
  return product;
}

TEST(CsgOverlapGraphTest, BuildLinksItemsWhoseBoxesAndShapesOverlap) {
  CsgProduct product;
  product.items.emplace_back(sphere(MatrixIdentity, "A"), true);
  product.items.emplace_back(sphere(translate(1.5, 0.0, 0.0), "B"), false);
  // Boxes overlap, spheres are 2.12 apart.
  product.items.emplace_back(sphere(translate(-1.5, -1.5, 0.0), "C"), false);
  // Touches the boxes of A and B; a box against a sphere has no exact test.
  product.items.emplace_back(cube(Vector(-1.0, 1.0, -1.0), Vector(1.0, 3.0, 1.0), "D"), false);
  product.items.emplace_back(sphere(translate(9.0, 0.0, 0.0), "E"), false);
  EXPECT_EQ(product.graph.size(), 0u);
  // A graph of the wrong size is put in on purpose: the five rows expected below show that
  // building replaces what was there instead of adding to it.
  product.graph = CsgOverlapGraph(2);
  product.graph.setEdge(0, 1, true);

  buildOverlapGraph(product);
  // A and B are 1.5 apart and overlap. The box D touches the boxes of both at y = 1, and touching
  // is enough. B's highest point is (1.5, 1, 0), outside D's x range, so those two shapes do not
  // really meet; their edge comes from treating an undecided pair as overlapping.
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
TEST(CsgOverlapGraphTest, BuildingAllProductsEqualsTestingEveryPair) {
  std::mt19937 random(19031);
  // Positions and sizes on a grid of halves, so that many boxes touch exactly.
  std::uniform_int_distribution<int> halves(-8, 8);
  std::uniform_int_distribution<int> sizes(1, 3);
  const auto position = [&](std::mt19937& r) { return halves(r) * 0.5; };
  const auto size = [&](std::mt19937& r) { return sizes(r) * 0.5; };
  const auto place = [&] {
    // The order in which the arguments draw from the generator is up to the compiler, so the
    // scenes may differ between platforms. The test does not depend on it, as the expected graph
    // is computed from the same scene.
    Matrix m = translate(position(random), position(random), position(random) * 0.5);
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    if (kind == 1) m = m * matrixScale(size(random));
    if (kind == 2) m = m * matrixScale(Vector(size(random), size(random), size(random)));
    if (kind == 3) m = m * matrixRotate(Vector(1.0, 0.0, 0.0), 90.0);
    return m;
  };
  for (int round = 0; round < 40; ++round) {
    // Products hold up to 140 items but draw from only 24 primitives, so larger ones must contain
    // the same primitive more than once, and such items are compared like any others.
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
        const Shape& primitive = pool[std::uniform_int_distribution<std::size_t>(0, 23)(random)];
        product.items.emplace_back(primitive, i == 0 || random() % 2 == 0);
        const unsigned int odd = random() % 40;
        // Only the bounds of the item are altered; the primitive remains usable. NaN compares
        // false with everything, so a plain less-than on such bounds gives no consistent order.
        if (odd == 0) product.items.back().bounds.defined = false;
        if (odd == 1) product.items.back().bounds.min.x = std::nan("");
        if (odd == 2) product.items.back().bounds.max.y = std::nan("");
        if (odd == 3) product.items.back().bounds.max.x = std::numeric_limits<double>::infinity();
      }
      products.push_back(product);
    }

    buildOverlapGraphs(products);
    for (const CsgProduct& product : products) {
      const std::vector<CsgProductItem>& items = product.items;
      ASSERT_EQ(product.graph.size(), items.size());
      CsgOverlapGraph expected(static_cast<unsigned int>(items.size()));
      for (unsigned int i = 0; i < items.size(); ++i) {
        for (unsigned int j = i + 1; j < items.size(); ++j) {
          // The box test decides first, because a pair without an exact rule would otherwise be
          // linked at any distance. The fallback of 1 links such pairs once their boxes meet, and
          // the builder has to follow the same two rules.
          if (items[i].bounds.intersects(items[j].bounds) &&
              primitivesOverlap(*items[i].primitive, *items[j].primitive, 1) != 0) {
            expected.setEdge(i, j, true);
          }
        }
      }
      ASSERT_EQ(product.graph.matrixText(), expected.matrixText()) << "round " << round;
      for (unsigned int v = 0; v < items.size(); ++v) {
        ASSERT_EQ(product.graph.neighbours(v), expected.neighbours(v)) << "round " << round;
        unsigned int degree = 0;
        // Each true edge adds 1, and the vertex itself adds nothing because the diagonal stays
        // empty. Degree, neighbour list and matrix are compared separately, as they must agree
        // whichever form the graph uses.
        for (unsigned int u = 0; u < items.size(); ++u) degree += product.graph.edge(v, u);
        ASSERT_EQ(product.graph.degree(v), degree);
      }
    }
  }
}

TEST(CsgOverlapGraphTest, DotWritesOneBlockPerProductWithSubtractedEdgesOnly) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}}));
  products.push_back(CsgProduct());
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
  // Each item has a line, but only edges between two items marked false appear, and just once, at
  // the earlier item: P lists Q and R, which do not list P. The edges of X and Y are dropped from
  // the text, and the empty product writes no block.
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
  // Leaving edges out of the text must not remove them from the product's graph.
  EXPECT_TRUE(products[2].graph.edge(0, 1));
}

TEST(CsgOverlapGraphTest, LaTeXTableBulletsTheDiagonalAndEveryEdge) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}, {"B", false}, {"C", false}}));
  products[0].graph.setEdge(0, 2, true);
  products.push_back(CsgProduct());

  std::ostringstream out;
  writeOverlapLaTeX(products, out);
  // The diagonal is filled although the graph holds no such edges. An empty cell is padded to the
  // width of a bullet so that the source lines up, and the product without items writes no table.
  EXPECT_EQ(out.str(),
            "\\begin{tabular}{|c|c c c|}\\hline\n"
            "  & A & B & C \\\\ \\hline\n"
            "A & $\\bullet$ &           & $\\bullet$ \\\\\n"
            "B &           & $\\bullet$ &           \\\\\n"
            "C & $\\bullet$ &           & $\\bullet$ \\\\\n"
            "\\hline\\end{tabular}\n");
}

TEST(CsgOverlapGraphTest, TextsOfProductsWhoseGraphIsNotBuiltShowNoEdges) {
  CsgProducts products;
  CsgProduct unbuilt = productOf({{"A", false}, {"B", false}});
  // The graph now has size 0 while the product has two items. The writers must therefore go by the
  // items and take vertices missing from the graph as having no edges; the table still shows its
  // diagonal.
  unbuilt.graph = CsgOverlapGraph();
  products.push_back(unbuilt);

  std::ostringstream dot;
  writeOverlapDot(products, dot);
  EXPECT_NE(dot.str().find("A -- {  }\nB -- {  }\n"), std::string::npos);
  std::ostringstream latex;
  writeOverlapLaTeX(products, latex);
  EXPECT_NE(latex.str().find("A & $\\bullet$ &           \\\\\n"), std::string::npos);
}

TEST(CsgOverlapGraphTest, MatrixTextsOfProductsAreSeparatedByABlankLine) {
  CsgProducts products;
  products.push_back(productOf({{"A", true}, {"B", false}}));
  products[0].graph.setEdge(0, 1, true);
  products.push_back(productOf({{"C", true}}));
  products.push_back(productOf({{"D", true}, {"E", true}}));
  // A single item gives a lone dot, and two items without an edge give rows of dots. The blank
  // line stands only between products, so the text does not end with a newline.
  EXPECT_EQ(overlapMatrixText(products), ".X\nX.\n\n.\n\n..\n..");
  EXPECT_EQ(overlapMatrixText(CsgProducts()), "");
}

}  // namespace
