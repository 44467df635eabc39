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

// Faces that coincide are one surface, although each primitive's faces are met through its
// own inverse transformation and their parameters differ in the last bits: A and A2 are the
// same box, N touches A's top face from above, S is a slot open on A's top, C a cylinder as
// long as A is deep, P a pocket whose floor lies in the plane of the groove G's floor. Where a
// second face coincides with a span's first, it is written after a slash.
TEST(CsgReferenceTest, CoincidentFacesAreOneSurface) {
  const std::string primitives =
      "A = box red rotate 1 2 3 40\n"
      "A2 = box green rotate 1 2 3 40\n"
      "N = box blue translate 0 0 2 rotate 1 2 3 40\n"
      "S = box yellow scale 0.5 0.5 1 translate 0 0 0.5 rotate 1 2 3 40\n"
      "C = cylinder orange scale 0.3 0.3 2 translate 0 0 -1 rotate 1 2 3 40\n"
      "P = box cyan scale 0.6 0.6 0.35 translate 0 0 0.65 rotate 1 2 3 40\n"
      "G = box white scale 0.3 1.7 0.35 translate 0 0 0.65 rotate 1 2 3 40\n";
  struct Case {
    const char* tree;
    const char* expected;
  };
  const Case cases[] = {
      {"(A.A2)", "A+/A2+ A-/A2-"},
      {"(A+A2)", "A+/A2+ A-/A2-"},
      {"(A-A2)", ""},
      {"(A-N)", "A+/N- A-"},
      {"(A.N)", ""},
      {"(A+N)", "N+ A-"},
      {"(A-S)", "S- A-"},
      {"(A-C)", ""},
      {"((A-P)-G)", "P-/G- A-"},
      {"(A-(P+G))", "P-/G- A-"},
  };
  // The ray along the common axis of the turned primitives, through (0.1, 0.05) of theirs.
  const Matrix turn = matrixRotate(Vector(1, 2, 3), 40);
  const Vector from = turn * Vector(0.1, 0.05, 5);
  const Vector to = turn * Vector(0.1, 0.05, -5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    const Model model(primitives + "Tree = " + c.tree + "\n");
    const auto name = [&](const csgreference::Surface& end) {
      for (const char* n : {"A", "A2", "N", "S", "C", "P", "G"})
        if (end.shape == model.primitive(n)) return std::string(n) + (end.front ? "+" : "-");
      return std::string();
    };
    std::string names;
    for (const Span& s : model.reference().spans(from, to)) {
      for (const auto& [end, too] : {std::pair(s.entered, s.enteredToo), {s.left, s.leftToo}}) {
        if (!names.empty()) names += " ";
        names += name(end);
        if (too.shape != nullptr) names += "/" + name(too);
      }
    }
    EXPECT_EQ(names, c.expected);
  }
}

// The tolerance decides: spans apart by less are one surface, by more two.
TEST(CsgReferenceTest, SpanAlgebraTakesFacesWithinTheToleranceAsOne) {
  const double d = 1e-9;
  const Spans a = {{0, 1}};
  expectSpans(csgreference::subtract(a, {{d, 1 - d}}), {});
  expectSpans(csgreference::subtract(a, {{d, 1 - d}}, 0.0), {{0, d}, {1 - d, 1}});
  expectSpans(csgreference::subtract(a, {{-1, d}}), {{0, 1}});
  expectSpans(csgreference::subtract(a, {{-1, d}}, 0.0), {{d, 1}});
  expectSpans(csgreference::intersect(a, {{1 - d, 2}}), {});
  expectSpans(csgreference::intersect(a, {{1 - d, 2}}, 0.0), {{1 - d, 1}});
  expectSpans(csgreference::unite(a, {{1 + d, 2}}), {{0, 2}});
  expectSpans(csgreference::unite(a, {{1 + d, 2}}, 0.0), {{0, 1}, {1 + d, 2}});
  // Apart by more than the tolerance: kept apart.
  const double far = 4 * csgreference::kCoincident;
  expectSpans(csgreference::subtract(a, {{far, 1 - far}}), {{0, far}, {1 - far, 1}});
  expectSpans(csgreference::unite(a, {{1 + far, 2}}), {{0, 1}, {1 + far, 2}});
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

// A box of half-size 1.5 in front of a larger one, close enough that no depth jump shows
// between them: its side faces are seen edge-on through the pixel centres of x = 1.5 and
// y = 1.5, where either box may be seen, and the band takes the pixels within half a pixel of
// them: a ring of pixels round the middle 2 x 2.
// The larger box's side faces lie beyond the view.
TEST(CsgReferenceTest, FacesSeenEdgeOnAreInTheBand) {
  CsgView view;
  view.width = 6;
  view.height = 6;
  view.projection = CsgView::orthographic(VekOrtho{-3, 3, -3, 3, 1, 9});
  view.modelView = matrixTranslate(Vector(0, 0, -5));
  const Model model(
      "F = box red scale 1.5 1.5 0.2 translate 0 0 0.25\n"
      "B = box green scale 4 4 0.2 translate 0 0 0.2\n"
      "Tree = (F+B)\n");
  const CsgReferenceImage image = model.reference().render(view);
  const std::vector<bool> band = image.silhouetteBand(0.01);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
      const std::size_t p = static_cast<std::size_t>(y) * 6 + x;
      EXPECT_TRUE(image.covered[p]);
      // Centres at -2.5 ... 2.5: on the square's outline x, y = +-1.5 in columns and rows 1
      // and 4.
      const bool across = x >= 1 && x <= 4 && y >= 1 && y <= 4;
      const bool nearOutline = across && (x == 1 || x == 4 || y == 1 || y == 4);
      EXPECT_EQ(band[p], nearOutline);
      EXPECT_EQ(image.edgeOn[p], nearOutline);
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
