// Meshes, helix paths and the tube builder, without an OpenGL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/Tube.h"
#include "toolkit/shapes/VekPath3DHelix.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

constexpr double kPi = 3.141592653589793;

::testing::AssertionResult near(const Vector& actual, const Vector& expected, double tolerance) {
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream text;
  text << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionFailure() << text.str();
}

bool finite(const Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Calls visit(corners, count) with the positions of every face in order, triangles
// and quads alike.
template <class Visit>
void forEachFace(const Mesh& mesh, Visit visit) {
  for (const MeshTriangle& t : mesh.triangles()) {
    const Vector corners[3] = {t.vertexA()->position, t.vertexB()->position, t.vertexC()->position};
    visit(corners, 3);
  }
  for (const MeshQuad& q : mesh.quads()) {
    const Vector corners[4] = {q.vertexA()->position, q.vertexB()->position, q.vertexC()->position,
                               q.vertexD()->position};
    visit(corners, 4);
  }
}

using Key = std::tuple<double, double, double>;
Key key(const Vector& v) {
  return Key(v.x, v.y, v.z);
}
using Edge = std::pair<Key, Key>;

// Closed and consistently oriented: every edge, taken by its end positions, is used
// exactly once in each direction. Faces keep separate vertex copies at seams (caps
// against sides), so edges are compared by position, exactly.
::testing::AssertionResult closedAndOriented(const Mesh& mesh) {
  std::vector<Edge> directed;
  forEachFace(mesh, [&](const Vector* corners, int count) {
    for (int i = 0; i < count; ++i) {
      directed.emplace_back(key(corners[i]), key(corners[(i + 1) % count]));
    }
  });
  if (directed.empty()) {
    return ::testing::AssertionFailure() << "mesh has no faces";
  }
  std::sort(directed.begin(), directed.end());
  auto count = [&](const Edge& edge) {
    const auto range = std::equal_range(directed.begin(), directed.end(), edge);
    return range.second - range.first;
  };
  for (const Edge& edge : directed) {
    const Edge reverse(edge.second, edge.first);
    if (count(edge) != 1 || count(reverse) != 1) {
      const Key& a = edge.first;
      const Key& b = edge.second;
      return ::testing::AssertionFailure()
             << "edge (" << std::get<0>(a) << "," << std::get<1>(a) << "," << std::get<2>(a)
             << ") -> (" << std::get<0>(b) << "," << std::get<1>(b) << "," << std::get<2>(b)
             << ") used " << count(edge) << " times, its reverse " << count(reverse) << " times";
    }
  }
  return ::testing::AssertionSuccess();
}

// Signed volume by the divergence theorem; positive for outward-facing closed meshes.
double signedVolume(const Mesh& mesh) {
  double sum = 0.0;
  forEachFace(mesh, [&](const Vector* corners, int count) {
    for (int i = 1; i + 1 < count; ++i) {
      sum += dot(corners[0], cross(corners[i], corners[i + 1]));
    }
  });
  return sum / 6.0;
}

// Area of the regular n-gon of circumradius r, the cross-section of a tube.
double polygonArea(int n, double r) {
  return 0.5 * n * r * r * std::sin(2.0 * kPi / n);
}

const Mesh& asMesh(const ReferenceCountPtr<VekShape>& shape) {
  const Mesh* mesh = dynamic_cast<const Mesh*>(shape.get());
  EXPECT_NE(mesh, nullptr) << "not a mesh";
  return *mesh;
}

const VekShapes& asShapes(const ReferenceCountPtr<VekShape>& shape) {
  const VekShapes* shapes = dynamic_cast<const VekShapes*>(shape.get());
  EXPECT_NE(shapes, nullptr) << "not a shape container";
  return *shapes;
}

// Straight line through the origin along a fixed direction, t scaling it.
class LinePath : public VekPath3D {
 public:
  explicit LinePath(const Vector& direction) : direction_(direction) {}
  Vector point(double t) const override { return t * direction_; }
  Vector tangent(double) const override { return direction_; }
  Vector secondDerivative(double) const override { return VectorZero; }

 private:
  Vector direction_;
};

// Runs along +x for t < 0 and along +z from t = 0: the tangent turns by a right angle
// in one step, onto the reference vector the builder carries from the first sample.
class CornerPath : public VekPath3D {
 public:
  Vector point(double t) const override { return t < 0.0 ? t * VectorX : t * VectorZ; }
  Vector tangent(double t) const override { return t < 0.0 ? VectorX : VectorZ; }
  Vector secondDerivative(double) const override { return VectorZero; }
};

MeshVertex at(double x, double y, double z) {
  return MeshVertex{Vector(x, y, z), {}, {}};
}

// The unit cube [0, 1]^3 as six outward quads.
void addUnitCube(Mesh& mesh) {
  std::vector<std::size_t> v;
  for (int i = 0; i < 8; ++i) {
    v.push_back(mesh.addVertex(at(i & 1, (i >> 1) & 1, (i >> 2) & 1)));
  }
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    mesh.addQuad(mesh.vertex(v[q[0]]), mesh.vertex(v[q[1]]), mesh.vertex(v[q[2]]),
                 mesh.vertex(v[q[3]]));
  }
}

// The helix of the model format: radius 1 round +z from the origin, phase 0.
VekPath3DHelix modelHelix(double height, double period) {
  return VekPath3DHelix(VectorZero, VectorZ * height, 1.0, period, 0.0);
}

}  // namespace

TEST(MeshTest, FacesTakeVerticesByAddressAndComputeTheirNormals) {
  Mesh mesh;
  EXPECT_TRUE(mesh.solid());
  EXPECT_FALSE(mesh.cullFaces());
  EXPECT_EQ(mesh.description(), "Mesh");
  EXPECT_EQ(mesh.addVertex(at(0, 0, 0)), 0u);
  EXPECT_EQ(mesh.addVertex(at(2, 0, 0)), 1u);
  EXPECT_EQ(mesh.addVertex(at(0, 3, 0)), 2u);
  EXPECT_EQ(mesh.addVertex(at(0, 0, 1)), 3u);
  const MeshVertex* first = &mesh.vertex(0);
  // Appending many more vertices must not move those that faces already refer to.
  for (int i = 0; i < 5000; ++i) {
    mesh.addVertex(at(i, i, i));
  }
  EXPECT_EQ(&mesh.vertex(0), first);

  mesh.addTriangle(mesh.vertex(0), mesh.vertex(1), mesh.vertex(2));
  mesh.addQuad(mesh.vertex(0), mesh.vertex(3), mesh.vertex(1), mesh.vertex(2));
  const MeshTriangle& triangle = mesh.triangles().front();
  EXPECT_EQ(triangle.vertexA(), first);
  EXPECT_EQ(triangle.vertex(1), &mesh.vertex(1));
  EXPECT_EQ(triangle.vertex(2), &mesh.vertex(2));
  EXPECT_EQ(triangle.vertex(3), nullptr);
  EXPECT_EQ(triangle.vertex(-1), nullptr);
  // (b - a) x (c - a), not normalised.
  EXPECT_EQ(triangle.normal(), Vector(0, 0, 6));
  EXPECT_EQ(triangle.plane().distance(Vector(5, 5, 1)), 6.0);

  const MeshQuad& quad = mesh.quads().front();
  EXPECT_EQ(quad.vertex(3), &mesh.vertex(2));
  EXPECT_EQ(quad.vertex(4), nullptr);
  // From the first three positions only: (0,0,1) x (2,0,0).
  EXPECT_EQ(quad.normal(), Vector(0, 2, 0));
  EXPECT_EQ(quad.plane().distance(Vector(0, 1, 0)), 2.0);

  const MeshTriangle none;
  EXPECT_EQ(none.vertexA(), nullptr);
  EXPECT_EQ(none.normal(), VectorZero);
  EXPECT_FALSE(none.matches(triangle));
  EXPECT_FALSE(triangle.matches(none));
  EXPECT_FALSE(MeshQuad().matches(quad));
}

TEST(MeshTest, TrianglesMatchOnTheSamePositionsInAnyOrder) {
  Mesh mesh;
  const Vector a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), far(0, 0, 1);
  auto triangle = [&](const Vector& p, const Vector& q, const Vector& r) {
    mesh.addTriangle(mesh.vertex(mesh.addVertex({p, {}, {}})),
                     mesh.vertex(mesh.addVertex({q, {}, {}})),
                     mesh.vertex(mesh.addVertex({r, {}, {}})));
    return mesh.triangles().back();
  };
  const MeshTriangle base = triangle(a, b, c);
  const struct {
    Vector p, q, r;
    bool matches;
  } cases[] = {
      {a, b, c, true},  {b, c, a, true},  {c, a, b, true},    {a, c, b, true},
      {c, b, a, true},  {b, a, c, true},  {a, b, far, false}, {far, b, c, false},
      {a, a, b, false}, {a, b, b, false}, {b, b, c, false},
  };
  for (const auto& test : cases) {
    const MeshTriangle other = triangle(test.p, test.q, test.r);
    EXPECT_EQ(base.matches(other), test.matches) << test.p << test.q << test.r;
    EXPECT_EQ(other.matches(base), test.matches) << test.p << test.q << test.r;
  }
}

TEST(MeshTest, QuadsMatchOnTheSameCycleInEitherDirection) {
  Mesh mesh;
  const Vector a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0), far(5, 5, 5);
  auto quad = [&](const Vector& p, const Vector& q, const Vector& r, const Vector& s) {
    std::size_t i = mesh.addVertex({p, {}, {}});
    mesh.addVertex({q, {}, {}});
    mesh.addVertex({r, {}, {}});
    mesh.addVertex({s, {}, {}});
    mesh.addQuad(mesh.vertex(i), mesh.vertex(i + 1), mesh.vertex(i + 2), mesh.vertex(i + 3));
    return mesh.quads().back();
  };
  const MeshQuad base = quad(a, b, c, d);
  // (a, c, b, d) has the same corners, but A's opposite corner is b, not c.
  const struct {
    Vector p, q, r, s;
    bool matches;
  } cases[] = {
      {a, b, c, d, true},    {b, c, d, a, true},    {c, d, a, b, true},  {d, a, b, c, true},
      {a, d, c, b, true},    {c, b, a, d, true},    {a, c, b, d, false}, {a, b, d, c, false},
      {a, b, c, far, false}, {far, b, c, d, false},
  };
  for (const auto& test : cases) {
    const MeshQuad other = quad(test.p, test.q, test.r, test.s);
    EXPECT_EQ(base.matches(other), test.matches) << test.p << test.q << test.r << test.s;
  }
}

TEST(MeshTest, InsideTestsTheFacePlanesAsStored) {
  Mesh cube;
  addUnitCube(cube);
  ASSERT_TRUE(closedAndOriented(cube));
  EXPECT_DOUBLE_EQ(signedVolume(cube), 1.0);

  EXPECT_TRUE(cube.inside(Vector(0.5, 0.5, 0.5)));
  EXPECT_TRUE(cube.inside(Vector(0.001, 0.999, 0.5)));
  // A point on a face plane is not inside, nor is one outside any face.
  EXPECT_FALSE(cube.inside(Vector(0.5, 0.5, 1.0)));
  EXPECT_FALSE(cube.inside(Vector(0.0, 0.5, 0.5)));
  EXPECT_FALSE(cube.inside(Vector(0.5, 1.5, 0.5)));
  EXPECT_FALSE(cube.inside(Vector(-0.1, 0.5, 0.5)));

  // The transformation is not applied: the planes are compared as stored.
  cube.setTransformation(matrixTranslate(Vector(10, 0, 0)));
  EXPECT_TRUE(cube.inside(Vector(0.5, 0.5, 0.5)));
  EXPECT_FALSE(cube.inside(Vector(10.5, 0.5, 0.5)));

  // With no faces no plane excludes anything.
  EXPECT_TRUE(Mesh().inside(Vector(1e9, 0, 0)));
}

TEST(MeshTest, InsideAgreesWithTheCubeForRandomPoints) {
  Mesh cube;
  addUnitCube(cube);
  std::mt19937 random(5417);
  std::uniform_real_distribution<double> coordinate(-0.5, 1.5);
  for (int i = 0; i < 2000; ++i) {
    const Vector p(coordinate(random), coordinate(random), coordinate(random));
    const bool expected = p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0 && p.z < 1;
    ASSERT_EQ(cube.inside(p), expected) << p;
  }
}

TEST(MeshTest, BoundingBoxHoldsEveryTransformedVertex) {
  Mesh mesh;
  BoundingBox box;
  box.defined = true;
  mesh.boundingBox(box);
  EXPECT_FALSE(box.defined);

  mesh.addVertex(at(0, 0, 0));
  mesh.addVertex(at(1, 2, -3));
  // A vertex no face uses still counts.
  mesh.addVertex(at(-4, 0.5, 0));
  mesh.addTriangle(mesh.vertex(0), mesh.vertex(1), mesh.vertex(0));
  mesh.setTransformation(matrixScale(2.0) * matrixTranslate(Vector(1, 1, 1)));
  mesh.boundingBox(box);
  ASSERT_TRUE(box.defined);
  EXPECT_EQ(box.min, Vector(-7, 1, -5));
  EXPECT_EQ(box.max, Vector(3, 5, 1));
}

TEST(MeshTest, PovrayWritesFlatAndSmoothTrianglesButNoQuads) {
  Mesh mesh;
  mesh.setColor(VekColor(1.0, 0.5, 0.0, 0.25));
  mesh.addVertex(at(0, 0, 0));
  mesh.addVertex(at(1, 0, 0));
  mesh.addVertex(at(0, 1, 0));
  mesh.addVertex(MeshVertex{Vector(0, 0, 2), Vector(0, 0, 1), {}});
  mesh.addVertex(MeshVertex{Vector(1, 0, 2), Vector(0, 1, 0), {}});
  mesh.addVertex(MeshVertex{Vector(0, 1, 2), Vector(0, 0, 0), {}});
  // Flat because its first vertex has a zero normal.
  mesh.addTriangle(mesh.vertex(0), mesh.vertex(1), mesh.vertex(2));
  // Smooth because its first vertex has a normal, whatever the others have.
  mesh.addTriangle(mesh.vertex(3), mesh.vertex(4), mesh.vertex(5));
  mesh.addQuad(mesh.vertex(0), mesh.vertex(1), mesh.vertex(4), mesh.vertex(3));
  mesh.setTransformation(matrixTranslate(Vector(1, 2, 3)));

  std::ostringstream transformation;
  mesh.transformation().povray(transformation);
  std::ostringstream out;
  EXPECT_TRUE(mesh.povray(out));
  EXPECT_EQ(out.str(),
            "mesh {\n"
            "triangle { < 0,0,0 >,< 1,0,0 >,< 0,1,0 >} \n"
            "smooth_triangle { < 0,0,2 >, < 0,0,1 >, < 1,0,2 >, < 0,1,0 >, < 0,1,2 >, "
            "< 0,0,0 > } \n"
            "pigment { color rgb < 1,0.5,0 >}\n" +
                transformation.str() + "\n}\n");
  EXPECT_NE(transformation.str().find("translate < 1,2,3 >"), std::string::npos);
}

TEST(MeshTest, PovrayOfQuadsOnlyWritesTheFrame) {
  Mesh cube;
  addUnitCube(cube);
  std::ostringstream transformation;
  cube.transformation().povray(transformation);
  std::ostringstream out;
  EXPECT_TRUE(cube.povray(out));
  EXPECT_EQ(out.str(), "mesh {\npigment { color rgb < 0,0,0 >}\n" + transformation.str() + "\n}\n");
}

TEST(MeshTest, HelixStartsOnPlusYAndTurnsTowardsPlusX) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  EXPECT_TRUE(helix.orientation().isIdentity());
  EXPECT_TRUE(near(helix.point(0.0), Vector(0, 1, 0), 1e-15));
  EXPECT_GT(helix.point(0.01).x, 0.0);
  EXPECT_TRUE(near(helix.point(0.25), Vector(1, 0, 0.5), 1e-12));
  EXPECT_TRUE(near(helix.point(1.0), Vector(0, 1, 2), 1e-12));
  EXPECT_TRUE(near(helix.tangent(0.0), Vector(2 * kPi, 0, 2), 1e-12));
  EXPECT_TRUE(near(helix.secondDerivative(0.0), Vector(0, -4 * kPi * kPi, 0), 1e-12));

  const VekPath3DHelix shifted(Vector(1, 2, 3), VectorZ, 2.0, 0.5, kPi / 2);
  EXPECT_TRUE(near(shifted.point(0.0), Vector(3, 2, 3), 1e-12));
  EXPECT_EQ(shifted.center(), Vector(1, 2, 3));
  EXPECT_EQ(shifted.axis(), VectorZ);
  EXPECT_EQ(shifted.radius(), 2.0);
  EXPECT_EQ(shifted.period(), 0.5);
  EXPECT_EQ(shifted.phase(), kPi / 2);
}

TEST(MeshTest, HelixOrientationTurnsPlusZOntoTheAxis) {
  const Vector axes[] = {
      Vector(0, 0, 3),  Vector(3, 0, 0),     Vector(0, -2, 0),    Vector(1, 1, 1),
      Vector(0, 0, -2), Vector(1e-9, 0, -1), Vector(0.001, 0, 1), Vector(-1, 2, -3),
  };
  for (const Vector& axis : axes) {
    const VekPath3DHelix helix(Vector(1, -1, 2), axis, 0.7, 2.0, 0.3);
    Vector direction = axis;
    direction.normalize();
    // Nearly aligned axes keep the identity, so allow their small angle.
    EXPECT_TRUE(near(helix.orientation() * VectorZ, direction, 0.0011)) << axis;
    EXPECT_TRUE(near(helix.point(1.0) - helix.point(0.0), axis, 1e-9)) << axis;
    // The coil stays at its radius from the axis, and derivatives agree with differences.
    for (double t : {-0.25, 0.0, 0.3, 1.0}) {
      const Vector offset = helix.point(t) - (helix.center() + t * axis);
      EXPECT_NEAR(offset.length(), 0.7, 1e-12) << axis;
      EXPECT_NEAR(dot(offset, direction), 0.0, 1e-3) << axis;
      const double h = 1e-6;
      const Vector slope = (helix.point(t + h) - helix.point(t - h)) / (2 * h);
      EXPECT_TRUE(near(helix.tangent(t), slope, 1e-5)) << axis << " t " << t;
      const Vector bend = (helix.tangent(t + h) - helix.tangent(t - h)) / (2 * h);
      EXPECT_TRUE(near(helix.secondDerivative(t), bend, 1e-4)) << axis << " t " << t;
    }
  }
}

TEST(MeshTest, HelixWithoutAxisLengthKeepsTheIdentity) {
  const VekPath3DHelix flat(Vector(0, 0, 1), VectorZero, 1.0, 1.0, 0.0);
  EXPECT_TRUE(flat.orientation().isIdentity());
  EXPECT_TRUE(near(flat.point(0.5), Vector(0, -1, 1), 1e-12));
}

TEST(MeshTest, WholeHelixTubeHasCapsAtTheEndsOfThePath) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  const ReferenceCountPtr<VekShape> tube = buildTube(helix, 0.25, 8, 4, false);
  ASSERT_TRUE(tube);
  const Mesh& mesh = asMesh(tube);
  ASSERT_EQ(mesh.triangles().size(), 80u);
  EXPECT_TRUE(mesh.quads().empty());
  // Five rings of eight, two cap rings with their centres, and the unused ring at t = 0.
  EXPECT_EQ(mesh.vertices().size(), 66u);
  for (const MeshVertex& vertex : mesh.vertices()) {
    EXPECT_EQ(vertex.texCoord, VectorZero);
  }

  const Vector start = helix.point(0.0);
  const Vector end = helix.point(1.0);
  Vector startTangent = helix.tangent(0.0);
  startTangent.normalize();
  Vector endTangent = helix.tangent(1.0);
  endTangent.normalize();
  for (std::size_t i = 0; i < mesh.triangles().size(); ++i) {
    const MeshTriangle& triangle = mesh.triangles()[i];
    // Every face is smooth.
    EXPECT_NE(triangle.vertexA()->normal, VectorZero) << i;
    const bool startCap = i < 8;
    const bool endCap = i >= 72;
    if (!startCap && !endCap) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(triangle.vertex(k)->normal.length(), 0.25, 1e-12) << i;
      }
      continue;
    }
    const Vector& centre = startCap ? start : end;
    const Vector& normal = startCap ? -startTangent : endTangent;
    EXPECT_TRUE(near(triangle.vertexC()->position, centre, 1e-12)) << i;
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(near(triangle.vertex(k)->normal, normal, 1e-12)) << i;
    }
    for (int k = 0; k < 2; ++k) {
      const Vector spoke = triangle.vertex(k)->position - centre;
      EXPECT_NEAR(spoke.length(), 0.25, 1e-12) << i;
      EXPECT_NEAR(dot(spoke, normal), 0.0, 1e-12) << i;
    }
    // The face normal points the way of the vertex normals: out of the tube.
    EXPECT_GT(dot(triangle.normal(), normal), 0.0) << i;
  }
  EXPECT_TRUE(near(start, Vector(0, 1, 0), 1e-12));
  EXPECT_TRUE(near(end, Vector(0, 1, 2), 1e-12));
  EXPECT_TRUE(closedAndOriented(mesh));
  EXPECT_GT(signedVolume(mesh), 0.0);
}

TEST(MeshTest, SegmentedHelixTubeHasOneClosedMeshPerStack) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  const ReferenceCountPtr<VekShape> tube = buildTube(helix, 0.25, 8, 4, true);
  ASSERT_TRUE(tube);
  const VekShapes& segments = asShapes(tube);
  ASSERT_EQ(segments.size(), 4u);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Mesh& mesh = asMesh(segments[k]);
    ASSERT_EQ(mesh.triangles().size(), 32u) << k;
    // Start cap first, end cap last; segment k runs from t = k/4 to (k + 1)/4.
    EXPECT_TRUE(near(mesh.triangles().front().vertexC()->position, helix.point(k / 4.0), 1e-12));
    EXPECT_TRUE(
        near(mesh.triangles().back().vertexC()->position, helix.point((k + 1) / 4.0), 1e-12));
    EXPECT_TRUE(closedAndOriented(mesh)) << "segment " << k;
    EXPECT_GT(signedVolume(mesh), 0.0) << k;
    for (const MeshTriangle& triangle : mesh.triangles()) {
      EXPECT_NE(triangle.vertexA()->normal, VectorZero);
    }
  }
  // The first segment also holds the zero ring appended before any face.
  BoundingBox box;
  segments[0]->boundingBox(box);
  ASSERT_TRUE(box.defined);
  EXPECT_LE(box.min.x, 0.0);
  EXPECT_LE(box.min.y, 0.0);
  EXPECT_LE(box.min.z, 0.0);
  EXPECT_GE(box.max.y, 1.25 - 1e-12);
  segments[1]->boundingBox(box);
  EXPECT_GT(box.min.z, 0.0);
}

TEST(MeshTest, TubeBoundingBoxFollowsTheTransformation) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  const ReferenceCountPtr<VekShape> tube = buildTube(helix, 0.25, 8, 4, false);
  ASSERT_TRUE(tube);
  BoundingBox box;
  tube->boundingBox(box);
  ASSERT_TRUE(box.defined);
  // Rings of eight sit on the coil of radius 1 at t = 0, 1/4, ..., 1, where the coil is
  // furthest out in x or y and that direction lies in the ring's plane: the box reaches
  // past the coil by at most the tube radius and at least by the ring's inner radius.
  const double inner = 0.25 * std::cos(kPi / 8);
  for (int axis = 0; axis < 2; ++axis) {
    EXPECT_GE(box.min[axis], -1.25) << axis;
    EXPECT_LE(box.min[axis], -1.0 - inner) << axis;
    EXPECT_LE(box.max[axis], 1.25) << axis;
    EXPECT_GE(box.max[axis], 1.0 + inner) << axis;
  }
  EXPECT_GE(box.min.z, -0.25);
  EXPECT_LT(box.min.z, 0.0);
  EXPECT_LE(box.max.z, 2.25);
  EXPECT_GT(box.max.z, 2.0);

  const BoundingBox local = box;
  tube->setTransformation(matrixTranslate(Vector(0, 0, 10)));
  tube->boundingBox(box);
  EXPECT_TRUE(near(box.min, local.min + Vector(0, 0, 10), 1e-12));
  EXPECT_TRUE(near(box.max, local.max + Vector(0, 0, 10), 1e-12));
}

// The renderers count surface crossings, so every tube must be a closed solid with
// outward faces, whatever the helix and tessellation.
TEST(MeshTest, RandomTubesAreClosedAndOutwardFacing) {
  std::mt19937 random(90618);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  for (int run = 0; run < 60; ++run) {
    Vector axis(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    if (run % 10 == 0) {
      axis = Vector(0, 0, -1);
    }
    axis.normalize();
    axis = axis * uniform(0.5, 5.0);
    const double radius = uniform(0.2, 2.0);
    const double period = uniform(0.1, 3.0);
    const VekPath3DHelix helix(Vector(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)), axis, radius,
                               period, uniform(-kPi, kPi));
    // Thin enough that neighbouring turns and the coil's own axis stay clear of the tube.
    const double pitch = axis.length() / period;
    const double tubeRadius = uniform(0.1, 0.4) * std::min(radius, pitch);
    const int slices = std::uniform_int_distribution<int>(3, 20)(random);
    const int stacks = static_cast<int>(std::ceil(period * 12)) +
                       std::uniform_int_distribution<int>(0, 20)(random);
    SCOPED_TRACE(::testing::Message() << "run " << run << " slices " << slices << " stacks "
                                      << stacks << " axis " << axis << " period " << period);

    const ReferenceCountPtr<VekShape> whole = buildTube(helix, tubeRadius, slices, stacks, false);
    ASSERT_TRUE(whole);
    const Mesh& mesh = asMesh(whole);
    EXPECT_EQ(mesh.triangles().size(), 2u * slices * (stacks + 1));
    ASSERT_TRUE(closedAndOriented(mesh));
    EXPECT_EQ(mesh.openEdges().count, 0u);
    // Sweeping the polygon along the chords of the path gives about this volume.
    double pathLength = 0.0;
    for (int i = 0; i < stacks; ++i) {
      pathLength +=
          std::sqrt(dist2(helix.point(double(i) / stacks), helix.point(double(i + 1) / stacks)));
    }
    const double volume = signedVolume(mesh);
    const double expected = polygonArea(slices, tubeRadius) * pathLength;
    EXPECT_GT(volume, 0.8 * expected);
    EXPECT_LT(volume, 1.2 * expected);

    const ReferenceCountPtr<VekShape> pieces = buildTube(helix, tubeRadius, slices, stacks, true);
    ASSERT_TRUE(pieces);
    const VekShapes& segments = asShapes(pieces);
    ASSERT_EQ(segments.size(), static_cast<std::size_t>(stacks));
    double sum = 0.0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
      const Mesh& segment = asMesh(segments[k]);
      EXPECT_EQ(segment.triangles().size(), 4u * slices);
      ASSERT_TRUE(closedAndOriented(segment)) << "segment " << k;
      EXPECT_EQ(segment.openEdges().count, 0u) << "segment " << k;
      const double part = signedVolume(segment);
      EXPECT_GT(part, 0.0) << "segment " << k;
      sum += part;
    }
    // Inner caps cancel: the segments add up to the whole tube.
    EXPECT_NEAR(sum, volume, 1e-9 * (1.0 + volume));
  }
}

// A unit cube of six quads, each with its own four vertices as the model format gives them;
// flip turns one face round, drop leaves the last face out, doubled adds it a second time.
void cubeFaces(Mesh& mesh, bool flip, bool drop, bool doubled) {
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const auto corner = [](int i) { return Vector(i & 1, (i >> 1) & 1, (i >> 2) & 1); };
  const int count = drop ? 5 : doubled ? 7 : 6;
  for (int f = 0; f < count; ++f) {
    const int* q = faces[f % 6];
    std::size_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = mesh.addVertex(MeshVertex{corner(q[i]), {}, {}});
    if (flip && f == 0) std::swap(v[1], v[3]);
    mesh.addQuad(mesh.vertex(v[0]), mesh.vertex(v[1]), mesh.vertex(v[2]), mesh.vertex(v[3]));
  }
}

TEST(MeshTest, OpenEdgesAreFoundByPosition) {
  const struct {
    const char* name;
    bool flip, drop, doubled;
    std::size_t count;
    Vector from, to;
  } cases[] = {
      {"closed", false, false, false, 0, {}, {}},
      // The face's four edges each run twice the same way.
      {"one face turned", true, false, false, 4, {0, 0, 0}, {1, 0, 0}},
      // The face at x = 1 is missing: the base's third edge is the first with one face.
      {"one face missing", false, true, false, 4, {1, 1, 0}, {1, 0, 0}},
      {"one face twice", false, false, true, 4, {0, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    cubeFaces(mesh, c.flip, c.drop, c.doubled);
    if (c.count == 0) {
      ASSERT_NEAR(signedVolume(mesh), 1.0, 1e-12);
    }
    const MeshOpenEdges open = mesh.openEdges();
    EXPECT_EQ(open.count, c.count);
    if (c.count > 0) {
      EXPECT_EQ(open.from, c.from);
      EXPECT_EQ(open.to, c.to);
    }
  }
}

// Triangles and quads meet on shared edges; -0 and 0 are one position, and an edge of
// zero length (a triangle folded onto a line) is no edge at all.
TEST(MeshTest, OpenEdgesJoinTrianglesAndQuads) {
  Mesh mesh;
  const auto add = [&mesh](const Vector& p) { return &mesh.vertex(mesh.addVertex({p, {}, {}})); };
  // A square pyramid: one quad base (facing -z) and four triangles.
  const Vector base[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const Vector apex(0.5, 0.5, 1);
  mesh.addQuad(*add(base[0]), *add({-0.0, 1, 0}), *add(base[2]), *add({1, 0, -0.0}));
  for (int i = 0; i < 4; ++i) {
    mesh.addTriangle(*add(base[(i + 1) % 4]), *add(base[i]), *add(apex));
  }
  mesh.addTriangle(*add(apex), *add(apex), *add(base[0]));
  EXPECT_GT(signedVolume(mesh), 0.0);
  EXPECT_EQ(mesh.openEdges().count, 1u);
  // The folded triangle runs apex -> base[0] -> apex: that edge now has two faces each way,
  // and the first triangle already runs along it.
  EXPECT_EQ(mesh.openEdges().from, base[0]);
  EXPECT_EQ(mesh.openEdges().to, apex);
}

// Straight tubes are prisms of known volume, in every direction, including those along
// which the usual choice of the first ring's reference vector degenerates (-x, -z).
TEST(MeshTest, StraightTubesArePrismsInEveryDirection) {
  const Vector directions[] = {VectorX,  -VectorX,           VectorY,           -VectorY, VectorZ,
                               -VectorZ, Vector(1, -2, 0.5), Vector(-3, -3, -3)};
  for (const Vector& direction : directions) {
    const LinePath line(direction);
    for (bool segmented : {false, true}) {
      const ReferenceCountPtr<VekShape> tube = buildTube(line, 0.5, 6, 3, segmented);
      ASSERT_TRUE(tube) << direction;
      std::vector<const Mesh*> meshes;
      if (segmented) {
        for (const ReferenceCountPtr<VekShape>& segment : asShapes(tube)) {
          meshes.push_back(&asMesh(segment));
        }
      } else {
        meshes.push_back(&asMesh(tube));
      }
      double volume = 0.0;
      for (const Mesh* mesh : meshes) {
        ASSERT_TRUE(closedAndOriented(*mesh)) << direction;
        for (const MeshVertex& vertex : mesh->vertices()) {
          ASSERT_TRUE(finite(vertex.position) && finite(vertex.normal)) << direction;
        }
        volume += signedVolume(*mesh);
      }
      EXPECT_NEAR(volume, polygonArea(6, 0.5) * direction.length(), 1e-9) << direction;
    }
  }
}

TEST(MeshTest, TubeSurvivesATangentThatTurnsOntoItsReferenceVector) {
  const CornerPath corner;
  const ReferenceCountPtr<VekShape> tube = buildTube(corner, 0.25, 8, 2, false);
  ASSERT_TRUE(tube);
  const Mesh& mesh = asMesh(tube);
  for (const MeshVertex& vertex : mesh.vertices()) {
    ASSERT_TRUE(finite(vertex.position) && finite(vertex.normal));
  }
  // Every face has a real area: the rings did not collapse onto the path.
  for (const MeshTriangle& triangle : mesh.triangles()) {
    EXPECT_GT(triangle.normal().length(), 1e-6);
  }
  EXPECT_TRUE(closedAndOriented(mesh));
  EXPECT_NEAR(signedVolume(mesh), polygonArea(8, 0.25), 1e-9);
}

TEST(MeshTest, HelixAlongMinusZGivesAnOutwardTube) {
  // A model's helix with a negative height.
  const VekPath3DHelix helix = modelHelix(-2.0, 1.0);
  const ReferenceCountPtr<VekShape> tube = buildTube(helix, 0.25, 8, 16, false);
  ASSERT_TRUE(tube);
  const Mesh& mesh = asMesh(tube);
  EXPECT_TRUE(near(mesh.triangles().back().vertexC()->position, helix.point(1.0), 1e-12));
  EXPECT_NEAR(helix.point(1.0).z, -2.0, 1e-12);
  EXPECT_TRUE(closedAndOriented(mesh));
  EXPECT_GT(signedVolume(mesh), 0.0);
}

TEST(MeshTest, TubeRefusesCountsAndInputsItCannotBuild) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double tubeRadius;
    int slices;
    int stacks;
  } cases[] = {
      {"no slices", 0.25, 0, 4},
      {"negative slices", 0.25, -3, 4},
      {"no stacks", 0.25, 8, 0},
      {"negative stacks", 0.25, 8, -1},
      {"too many stacks", 0.25, 1, tubeMaxStacks + 1},
      {"largest int slices", 0.25, INT_MAX, 1},
      {"largest int stacks", 0.25, 1, INT_MAX},
      {"largest int both", 0.25, INT_MAX, INT_MAX},
      {"smallest int", 0.25, INT_MIN, INT_MIN},
      {"too many triangles", 0.25, 1024, 1024},
      {"zero tube radius", 0.0, 8, 4},
      {"NaN tube radius", nan, 8, 4},
      {"infinite tube radius", infinity, 8, 4},
  };
  for (const auto& test : cases) {
    for (bool segmented : {false, true}) {
      EXPECT_FALSE(buildTube(helix, test.tubeRadius, test.slices, test.stacks, segmented))
          << test.what << (segmented ? ", segmented" : "");
    }
  }
}

TEST(MeshTest, TubeRefusesPathsWithoutDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // No height and no turns: the path stands still.
  const VekPath3DHelix still(VectorZero, VectorZero, 1.0, 0.0, 0.0);
  const VekPath3DHelix notANumber(VectorZero, VectorZ, nan, 1.0, 0.0);
  const VekPath3DHelix huge(VectorZero, Vector(0, 0, 1e308), 1e308, 1e10, 0.0);
  const LinePath nowhere(VectorZero);
  for (bool segmented : {false, true}) {
    EXPECT_FALSE(buildTube(still, 0.25, 8, 4, segmented));
    EXPECT_FALSE(buildTube(notANumber, 0.25, 8, 4, segmented));
    EXPECT_FALSE(buildTube(huge, 0.25, 8, 4, segmented));
    EXPECT_FALSE(buildTube(nowhere, 0.25, 8, 4, segmented));
  }
}

TEST(MeshTest, TubeAcceptsTheLargestCounts) {
  const VekPath3DHelix helix = modelHelix(2.0, 1.0);
  // 2 * 512 * 1024 triangles is exactly the bound.
  const ReferenceCountPtr<VekShape> whole = buildTube(helix, 0.25, 512, 1023, false);
  ASSERT_TRUE(whole);
  EXPECT_EQ(static_cast<long long>(asMesh(whole).triangles().size()), tubeMaxTriangles);
  EXPECT_FALSE(buildTube(helix, 0.25, 512, 1024, false));

  const ReferenceCountPtr<VekShape> pieces = buildTube(helix, 0.25, 1, tubeMaxStacks, true);
  ASSERT_TRUE(pieces);
  EXPECT_EQ(asShapes(pieces).size(), static_cast<std::size_t>(tubeMaxStacks));
  // 4 * 16 * 16384 triangles would be the bound; one slice more is past it.
  EXPECT_FALSE(buildTube(helix, 0.25, 17, tubeMaxStacks, true));
}
