// The CPU reference on cases worked out by hand: span algebra, rays through each kind of
// primitive (through its vertices and shared edges too), trees with nested holes, and a
// small rendered view.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgNode.h"
#include "csg/verify/CsgReference.h"
#include "toolkit/shapes/GlutCone.h"

namespace {

using csgreference::Span;
using csgreference::Spans;

constexpr double kPi = 3.141592653589793;
constexpr double kExact = 1e-12;

std::string text(const Spans& spans) {
  std::ostringstream out;
  out.precision(12);
  for (const Span& s : spans) out << "[" << s.enter << ", " << s.leave << "] ";
  return out.str();
}

void expectSpans(const Spans& actual, const Spans& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << text(actual);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].enter, expected[i].enter, kExact) << text(actual);
    EXPECT_NEAR(actual[i].leave, expected[i].leave, kExact) << text(actual);
  }
}

TEST(CsgReferenceTest, SpanAlgebra) {
  const Spans a = {{0, 10}};
  const Spans b = {{2, 8}};
  const Spans c = {{4, 6}};
  const Spans split = {{1, 3}, {5, 7}};
  expectSpans(csgreference::unite(a, b), {{0, 10}});
  expectSpans(csgreference::unite(split, {{2, 4}, {9, 11}}), {{1, 4}, {5, 7}, {9, 11}});
  expectSpans(csgreference::unite(split, {{3, 5}}), {{1, 7}});
  expectSpans(csgreference::intersect(split, {{2, 6}}), {{2, 3}, {5, 6}});
  expectSpans(csgreference::intersect(split, {{3, 5}}), {});
  expectSpans(csgreference::subtract(a, b), {{0, 2}, {8, 10}});
  expectSpans(csgreference::subtract(a, split), {{0, 1}, {3, 5}, {7, 10}});
  expectSpans(csgreference::subtract(b, a), {});
  // Nested holes: a minus (b minus c) keeps c's stretch.
  expectSpans(csgreference::subtract(a, csgreference::subtract(b, c)), {{0, 2}, {4, 6}, {8, 10}});
  expectSpans(csgreference::subtract({}, a), {});
  expectSpans(csgreference::unite({}, {}), {});
}

// The first tree of a model text, or its first primitive when it has no tree.
class Model {
 public:
  explicit Model(const std::string& source) {
    std::istringstream in(source);
    std::ostringstream out, err;
    ok_ = model_.read(in, out, err);
    EXPECT_TRUE(ok_) << err.str();
  }
  CsgReference reference(CsgReference::Surfaces surfaces = CsgReference::Surfaces::faceted) const {
    return CsgReference(model_.trees.empty() ? model_.primitives.front() : model_.trees.front(),
                        surfaces);
  }
  // The spans of the ray along -z through (x, y), from z = 5 (parameter 0) to z = -5.
  Spans downZ(double x, double y) const {
    return reference().spans(Vector(x, y, 5), Vector(x, y, -5));
  }
  // The primitive of the given name; null when there is none.
  const VekShape* primitive(const std::string& name) const {
    for (const auto& p : model_.primitives)
      if (p->name() == name) return p.get();
    return nullptr;
  }
  // The ray along +x through (y, z), from x = -5 to x = 5.
  Spans alongX(double y, double z,
               CsgReference::Surfaces surfaces = CsgReference::Surfaces::faceted) const {
    return reference(surfaces).spans(Vector(-5, y, z), Vector(5, y, z));
  }

 private:
  CsgModel model_;
  bool ok_ = false;
};

// A face at depth z of the -z ray from 5 to -5 is met at parameter (5 - z) / 10.
double downZ(double z) {
  return (5.0 - z) / 10.0;
}

TEST(CsgReferenceTest, RaysThroughPrimitives) {
  const Model box("B = box red\n");
  expectSpans(box.downZ(0.3, -0.2), {{downZ(1), downZ(-1)}});
  // The diagonal both triangles of the front and back faces share: met once each.
  expectSpans(box.downZ(0.25, 0.25), {{downZ(1), downZ(-1)}});
  expectSpans(box.downZ(1.5, 0), {});

  const Model sphere("S = sphere red\n");
  // Through both poles, where fifteen triangles meet: one entry, one exit.
  expectSpans(sphere.downZ(0, 0), {{downZ(1), downZ(-1)}});
  // 15 stacks: the rings next to the equator sit at polar angles 84 and 96 degrees. The first
  // vertex of every ring lies on +x, so the ray along x leaves through the edge at azimuth 0,
  // at distance sin 84; it enters through the middle of a face, cos 12 nearer.
  const double edge = std::sin(7 * kPi / 15);
  expectSpans(sphere.alongX(0, 0), {{(5 - edge * std::cos(kPi / 15)) / 10, (5 + edge) / 10}});

  const Model cylinder("C = cylinder red scale 1 1 2\n");
  // Through both caps, off the axis: the caps at z = 0 and z = 2.
  expectSpans(cylinder.downZ(0.2, 0.3), {{downZ(2), downZ(0)}});
  // GLU's first vertex lies on +y, so along x the ray meets faces whose middles are 6
  // degrees off its direction: distance cos 12 / cos 6 on either side.
  const double side = std::cos(kPi / 15) / std::cos(kPi / 30);
  expectSpans(cylinder.alongX(0, 1), {{(5 - side) / 10, (5 + side) / 10}});
  expectSpans(cylinder.downZ(1.1, 0), {});

  const Model cone("K = cone red\n");
  // Down the axis: in through the apex, out through the centre of the base fan.
  expectSpans(cone.downZ(0, 0), {{downZ(1), downZ(0)}});
  // At half height the section is the base polygon halved.
  expectSpans(cone.alongX(0, 0.5), {{(5 - side / 2) / 10, (5 + side / 2) / 10}});

  // The tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1), faces outwards, normals zero.
  const Model mesh(
      "T = mesh 4\n"
      "0 0 0 0 0 0  0 1 0 0 0 0  1 0 0 0 0 0\n"
      "0 0 0 0 0 0  1 0 0 0 0 0  0 0 1 0 0 0\n"
      "0 0 0 0 0 0  0 0 1 0 0 0  0 1 0 0 0 0\n"
      "1 0 0 0 0 0  0 1 0 0 0 0  0 0 1 0 0 0\n"
      "0 red\n");
  // In through the slanted face at z = 1 - x - y, out through the base.
  expectSpans(mesh.downZ(0.2, 0.3), {{downZ(0.5), downZ(0)}});
  expectSpans(mesh.downZ(0.6, 0.6), {});
}

TEST(CsgReferenceTest, PrimitivesFollowTheirTransformations) {
  const Model moved("B = box red scale 0.5 1 2 rotate 0 0 1 90 translate 3 0 0\n");
  // Scaled to half a unit in x, a quarter turn about z makes that the y extent.
  expectSpans(moved.downZ(3.9, 0.4), {{downZ(2), downZ(-2)}});
  expectSpans(moved.downZ(3.9, 0.6), {});
  expectSpans(moved.downZ(0, 0), {});
}

TEST(CsgReferenceTest, TreesCombineSpans) {
  const std::string primitives =
      "A = box red\n"
      "B = box green scale 0.5 0.5 0.5\n"
      "C = box blue scale 0.25 0.25 0.25\n"
      "D = box yellow translate 0 0 1.5\n";
  struct Case {
    const char* tree;
    Spans expected;
  };
  const Case cases[] = {
      {"(A+D)", {{downZ(2.5), downZ(-1)}}},
      {"(A.D)", {{downZ(1), downZ(0.5)}}},
      {"(D-A)", {{downZ(2.5), downZ(1)}}},
      {"(A-B)", {{downZ(1), downZ(0.5)}, {downZ(-0.5), downZ(-1)}}},
      // Nested holes: a box in the hole of a box in a box.
      {"(A-(B-C))",
       {{downZ(1), downZ(0.5)}, {downZ(0.25), downZ(-0.25)}, {downZ(-0.5), downZ(-1)}}},
      {"((A-B)+C)",
       {{downZ(1), downZ(0.5)}, {downZ(0.25), downZ(-0.25)}, {downZ(-0.5), downZ(-1)}}},
      {"((A-B).C)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    const Model model(primitives + "Tree = " + c.tree + "\n");
    expectSpans(model.downZ(0.1, 0.05), c.expected);
  }
}

// Each span end names the primitive face it lies on: "A+" a front face of A, "B-" a back
// face of B. Subtracted primitives end spans on their back faces.
TEST(CsgReferenceTest, SpansKnowTheFacesTheyEndOn) {
  const std::string primitives =
      "A = box red\n"
      "B = box green scale 0.5 0.5 0.5\n"
      "C = box blue scale 0.25 0.25 0.25\n"
      "D = box yellow translate 0 0 1.5\n"
      "E = box orange scale 0.5 0.5 2\n";
  struct Case {
    const char* tree;
    const char* expected;
  };
  const Case cases[] = {
      {"(A+D)", "D+ A-"},
      {"(D+A)", "D+ A-"},
      {"(A.D)", "A+ D-"},
      {"(D.A)", "A+ D-"},
      {"(D-A)", "D+ A+"},
      {"(A-B)", "A+ B+ B- A-"},
      {"(A-(B-C))", "A+ B+ C+ C- B- A-"},
      {"((A-B)+C)", "A+ B+ C+ C- B- A-"},
      {"(A-E)", ""},
      {"(E-A)", "E+ A+ A- E-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    const Model model(primitives + "Tree = " + c.tree + "\n");
    std::string names;
    for (const Span& s : model.downZ(0.1, 0.05)) {
      for (const csgreference::Surface& end : {s.entered, s.left}) {
        if (!names.empty()) names += " ";
        for (const char* name : {"A", "B", "C", "D", "E"})
          if (end.shape == model.primitive(name)) names += name;
        names += end.front ? "+" : "-";
      }
    }
    EXPECT_EQ(names, c.expected);
  }
}

TEST(CsgReferenceTest, UnknownShapesAndMissingOperandsMakeNoReference) {
  // A cone without its base disk is no closed solid, so it has no inside to cast rays into.
  ReferenceCountPtr<VekShape> open(new GlutCone(true, 1.0, 1.0, 8, 1, false));
  open->setName("R");
  const CsgReference reference(open);
  EXPECT_FALSE(reference.valid());
  EXPECT_NE(reference.error().find("\"R\""), std::string::npos) << reference.error();
  EXPECT_TRUE(reference.spans(Vector(1, 0, 5), Vector(1, 0, -5)).empty());

  ReferenceCountPtr<VekShape> node(new CsgNode());
  EXPECT_FALSE(CsgReference(node).valid());
}

// A 6 x 6 view of [-3, 3]^2 looking down -z from z = 5, depth range 1 to 9: the front face of
// a box of half-size 0.7 is 4.3 units away, window depth 3.3 / 8, and covers the pixel centres
// at -0.5 and 0.5, the middle 2 x 2 pixels.
TEST(CsgReferenceTest, RendersWindowDepthAndItsSilhouetteBand) {
  CsgView view;
  view.width = 6;
  view.height = 6;
  view.projection = CsgView::orthographic(VekOrtho{-3, 3, -3, 3, 1, 9});
  view.modelView = matrixTranslate(Vector(0, 0, -5));
  const Model box("B = box red scale 0.7 0.7 0.7\n");
  const CsgReferenceImage image = box.reference().render(view);
  ASSERT_EQ(image.depth.size(), 36u);
  const std::vector<bool> band = image.silhouetteBand(0.01);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
      const std::size_t p = static_cast<std::size_t>(y) * 6 + x;
      const bool inside = x >= 2 && x <= 3 && y >= 2 && y <= 3;
      EXPECT_EQ(image.covered[p], inside);
      EXPECT_NEAR(image.depth[p], inside ? (5 - 0.7 - 1) / 8 : 1.0, kExact);
      EXPECT_EQ(band[p], x >= 1 && x <= 4 && y >= 1 && y <= 4);
    }
  }
}

}  // namespace

namespace {

// Rendering passes over the faces far from each pixel's ray; the depths must be those of
// the rays themselves, through every face.
TEST(CsgReferenceTest, RenderedDepthsAreThoseOfThePixelRays) {
  const Model model(
      "S = sphere red scale 0.8 0.8 0.8 translate -0.6 0.5 0.1\n"
      "B = box green scale 0.6 0.6 0.6 rotate 1 1 0 30 translate 0.3 0.4 0.2\n"
      "C = cylinder blue scale 0.5 0.5 1.6 rotate 1 0 0 70 translate -0.4 -0.4 -0.3\n"
      "K = cone yellow scale 0.7 0.7 1.1 rotate 0 1 0 -50 translate 0.7 -0.6 0\n"
      "Tree = (((S-B)+(C.K))-(B.S))\n");
  CsgView view;
  view.width = 40;
  view.height = 30;
  view.projection = CsgView::orthographic(VekOrtho{-1.6, 1.6, -1.2, 1.2, 1, 9});
  view.modelView =
      matrixRotate(VectorX, 31) * matrixRotate(VectorY, 17) * matrixTranslate(Vector(0, 0, -5));
  const CsgReference reference = model.reference();
  const CsgReferenceImage image = reference.render(view);
  int covered = 0;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      Vector from, to;
      view.pixelRay(x, y, from, to);
      const Spans spans = reference.spans(from, to);
      const std::size_t p = static_cast<std::size_t>(y) * view.width + x;
      ASSERT_EQ(image.covered[p], !spans.empty()) << x << ", " << y;
      if (spans.empty()) continue;
      ++covered;
      EXPECT_EQ(image.depth[p], spans.front().enter) << x << ", " << y;
      EXPECT_EQ(image.surface[p].shape, spans.front().entered.shape) << x << ", " << y;
      EXPECT_EQ(image.surface[p].front, spans.front().entered.front) << x << ", " << y;
    }
  }
  EXPECT_GT(covered, 200);
}

}  // namespace

namespace {

// With smooth surfaces the quadrics are met where the exact solids are; the faceted ones,
// inscribed, are met further in. The ray along +x through (y, z) meets x = +-half.
TEST(CsgReferenceTest, SmoothSurfacesAreTheExactQuadrics) {
  const struct {
    const char* model;
    double y, z, half;
  } cases[] = {
      {"S = sphere red\n", 0.3, 0.5, std::sqrt(1 - 0.09 - 0.25)},
      {"C = cylinder red\n", 0.3, 0.5, std::sqrt(1 - 0.09)},
      // The cone's radius falls from 1 at z = 0 to 0 at z = 1.
      {"K = cone red\n", 0.1, 0.4, std::sqrt(0.36 - 0.01)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const Model model(c.model);
    const Spans smooth = model.alongX(c.y, c.z, CsgReference::Surfaces::smooth);
    ASSERT_EQ(smooth.size(), 1u);
    EXPECT_NEAR(smooth[0].enter, (5 - c.half) / 10, kExact);
    EXPECT_NEAR(smooth[0].leave, (5 + c.half) / 10, kExact);
    const Spans faceted = model.alongX(c.y, c.z);
    ASSERT_EQ(faceted.size(), 1u);
    EXPECT_GT(faceted[0].enter, smooth[0].enter + 1e-4);
    EXPECT_LT(faceted[0].leave, smooth[0].leave - 1e-4);
  }
  // Outside the solid, above the cone's apex and past the cylinder's caps: nothing.
  EXPECT_TRUE(Model("K = cone red\n").alongX(0, 1.2, CsgReference::Surfaces::smooth).empty());
  EXPECT_TRUE(Model("C = cylinder red\n").alongX(0, -0.1, CsgReference::Surfaces::smooth).empty());
  EXPECT_TRUE(Model("S = sphere red\n").alongX(0.8, 0.7, CsgReference::Surfaces::smooth).empty());
}

}  // namespace
