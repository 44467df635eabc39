// The Goldfeather family (Goldfeather, Layered and Improved Layered Goldfeather): simple
// images, the statistics each counts, and inputs that must not crash them. Exact images of
// every algorithm are compared with a CPU reference elsewhere.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "csg/render/CsgRender.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using csgview::kSize;
using Renderer = void (*)(const CsgProducts&, const CsgOptions&, CsgStatistics&);

struct NamedRenderer {
  const char* name;
  Renderer render;
};

void PrintTo(const NamedRenderer& renderer, std::ostream* out) {
  *out << renderer.name;
}

const NamedRenderer kRenderers[] = {
    {"Goldfeather", renderGoldfeather},
    {"LayeredGoldfeather", renderLayeredGoldfeather},
    {"ImprovedLayeredGoldfeather", renderImprovedLayeredGoldfeather}};

ReferenceCountPtr<VekShape> sphere(const std::string& name, double x, double y, double z,
                                   double radius) {
  ReferenceCountPtr<VekShape> shape(new GlutSphere(true, radius, 24, 24));
  shape->setName(name);
  shape->setTransformation(matrixTranslate(Vector(x, y, z)));
  return shape;
}

// The depth of the shape's front faces drawn alone into the image part of the window, as
// the renderers' reference.
std::vector<float> depthOfAlone(VekShape& shape, int width) {
  glClear(GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, width, kSize);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  shape.draw();
  glPopAttrib();
  std::vector<float> depth = gltest::readDepth(0, 0, width, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  return depth;
}

// Parameters: the renderer and the depth store's copy mode.
class CsgGoldfeatherFamilyGLTest
    : public ::testing::TestWithParam<std::tuple<NamedRenderer, bool>> {
 protected:
  void SetUp() override {
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    options_.zBufferCopy = std::get<1>(GetParam());
    // Copy mode copies for real: these tests allow for inexact copies.
    options_.depthCopiesExact = true;
  }

  // Renders, and checks the state the renderer must leave: the viewport and the tests as
  // they were, colour and depth writes on.
  void render(const CsgProducts& products) {
    const std::vector<GLint> viewport = gltest::viewportNow();
    std::get<0>(GetParam()).render(products, options_, statistics_);
    EXPECT_EQ(gltest::viewportNow(), viewport);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
  }

  // The image is drawn into the left half in copy mode; the right half holds saved depth.
  int imageWidth() const { return options_.zBufferCopy ? kSize / 2 : kSize; }
  std::vector<float> imageDepth() const { return gltest::readDepth(0, 0, imageWidth(), kSize); }
  double tolerance() const {
    return options_.zBufferCopy ? csgfixtures::kCopyTolerance : pixelexpect::kMemoryTolerance;
  }

  CsgOptions options_;
  CsgStatistics statistics_;
};

TEST_P(CsgGoldfeatherFamilyGLTest, SubtractingAShapeOutsideLeavesTheShape) {
  const ReferenceCountPtr<VekShape> a = sphere("A", -0.4, 0, 0, 1.2);
  const ReferenceCountPtr<VekShape> b = sphere("B", 1.5, 1.2, 0, 0.3);
  const std::vector<float> expected = depthOfAlone(*a, imageWidth());
  CsgProducts products;
  products.push_back(csgfixtures::product({{a, true}, {b, false}}));
  render(products);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), expected, imageWidth(), kSize, tolerance()));
}

TEST_P(CsgGoldfeatherFamilyGLTest, SubtractingAShapeAroundRemovesTheProduct) {
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const std::vector<unsigned char> background = gltest::readRGB(0, 0, kSize, kSize);
  CsgProducts products;
  products.push_back(csgfixtures::product(
      {{sphere("A", 0, 0, 0, 0.8), true}, {sphere("B", 0, 0, 0, 1.5), false}}));
  render(products);
  const std::vector<float> far(kSize * kSize, 1.0f);
  EXPECT_TRUE(
      pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), far, kSize, kSize, 0.0));
  EXPECT_TRUE(
      pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), background, kSize, kSize));
}

// Ten items: more than the eight stencil bits hold, so every parity test takes two batches.
// A is intersected with larger spheres around it (expected inside, so a bit lost beyond the
// stencil buffer would clip everything) and has small spheres outside it subtracted.
TEST_P(CsgGoldfeatherFamilyGLTest, ManyItemsTakeSeveralParityBatches) {
  const ReferenceCountPtr<VekShape> a = sphere("A", 0, 0, 0, 1.0);
  const std::vector<float> expected = depthOfAlone(*a, imageWidth());
  CsgProduct many = csgfixtures::product({{a, true}});
  for (int i = 0; i < 9; ++i) {
    const std::string name = "S" + std::to_string(i);
    if (i % 2 == 0) {
      many.items.emplace_back(sphere(name, 0, 0, 0, 1.5 + 0.05 * i), true);
    } else {
      many.items.emplace_back(sphere(name, -1.8 + 0.4 * i, -1.8, 0, 0.15), false);
    }
  }
  CsgProducts products;
  products.push_back(many);
  render(products);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), expected, imageWidth(), kSize, tolerance()));
}

// A box notched at its right edge by a box that reaches through it: the notch lies at the
// very edge of the box's window rectangle, so it is cut only when the parity passes of the
// box's candidate still draw the notching box there.
TEST_P(CsgGoldfeatherFamilyGLTest, ANotchAtTheEdgeOfTheCandidateIsCut) {
  ReferenceCountPtr<VekShape> a(new GlutCube(true, Vector(-1, -1, -1), Vector(1, 1, 1)));
  ReferenceCountPtr<VekShape> notch(
      new GlutCube(true, Vector(0.9, -0.5, -1.5), Vector(1.5, 0.5, 1.5)));
  std::vector<float> expected = depthOfAlone(*a, imageWidth());
  const double unitsPerPixel = 4.0 / imageWidth();
  int notched = 0;
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < imageWidth(); ++column) {
      const double x = -2.0 + (column + 0.5) * unitsPerPixel;
      const double y = -2.0 + (row + 0.5) * 4.0 / kSize;
      if (x > 0.9 && x < 1.0 && y > -0.5 && y < 0.5) {
        expected[static_cast<std::size_t>(row) * imageWidth() + column] = 1.0f;
        ++notched;
      }
    }
  }
  ASSERT_GT(notched, 0);
  CsgProducts products;
  products.push_back(csgfixtures::product({{a, true}, {notch, false}}));
  render(products);
  EXPECT_TRUE(pixelexpect::depthMatches(imageDepth(), expected, imageWidth(), kSize, tolerance()));
}

// A single primitive first, then a product of two: both show, and the lens of the
// intersection only where both spheres are.
TEST_P(CsgGoldfeatherFamilyGLTest, SinglePrimitivesAndProductsShowTogether) {
  CsgProducts products;
  products.push_back(csgfixtures::product({{sphere("C", -1.2, 1.2, 0, 0.5), true}}));
  products.push_back(csgfixtures::product(
      {{sphere("A", 0.3, -0.5, 0, 0.8), true}, {sphere("B", 1.1, -0.5, 0, 0.8), true}}));
  products.push_back(CsgProduct());  // no items: skipped
  render(products);
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  const double scale = options_.zBufferCopy ? 0.5 : 1.0;  // copy mode squeezes x into half
  auto at = [&](double x, double y) { return depth[csgview::pixelAt((x + 2) * scale - 2, y)]; };
  EXPECT_LT(at(-1.2, 1.2), 1.0f);
  EXPECT_LT(at(0.7, -0.5), 1.0f);
  EXPECT_EQ(at(-0.3, -0.5), 1.0f);  // in A only
  EXPECT_EQ(at(1.7, -0.5), 1.0f);   // in B only
}

std::string familyName(
    const ::testing::TestParamInfo<CsgGoldfeatherFamilyGLTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Copy" : "Memory");
}

INSTANTIATE_TEST_SUITE_P(Renderers, CsgGoldfeatherFamilyGLTest,
                         ::testing::Combine(::testing::ValuesIn(kRenderers), ::testing::Bool()),
                         familyName);

class CsgGoldfeatherStatisticsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
  }

  void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

  CsgOptions options_;
};

// Goldfeather: one save and merge per candidate layer after the first, one stencil clear
// per parity batch and one more per layer of a primitive of convexity above 1.
TEST_F(CsgGoldfeatherStatisticsGLTest, GoldfeatherCountsCandidateLayers) {
  const ReferenceCountPtr<VekShape> d = sphere("D", 0.8, 0.8, 0, 0.6);
  CsgProducts products;
  products.push_back(csgfixtures::product(
      {{sphere("A", -1, -1, 0, 0.8), true}, {sphere("B", -0.5, -1, 0, 0.5), false}}));
  products.push_back(csgfixtures::product(
      {{sphere("C", 1, 1, 0, 0.8), true}, {d, true}, {sphere("E", 1.2, 1, 0, 0.4), false}}));
  CsgStatistics statistics;
  renderGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.depthReads.value, 4u);
  EXPECT_EQ(statistics.depthWrites.value, 4u);
  EXPECT_EQ(statistics.stencilClears.value, 5u);
  EXPECT_TRUE(statistics.depthReads.active && statistics.depthWrites.active &&
              statistics.stencilClears.active && statistics.drawTime.active);
  EXPECT_FALSE(statistics.depthComplexity.active);

  // D in two layers: one candidate more, each with a clear of its layer counts.
  d->setConvexity(2);
  clear();
  statistics = CsgStatistics();
  renderGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.depthReads.value, 5u);
  EXPECT_EQ(statistics.depthWrites.value, 5u);
  EXPECT_EQ(statistics.stencilClears.value, 6u + 2u);
  // Convexity 0: D has no candidate but is still tested in the others' passes.
  d->setConvexity(0);
  clear();
  statistics = CsgStatistics();
  renderGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.depthReads.value, 3u);
  EXPECT_EQ(statistics.stencilClears.value, 4u);
}

// Candidates whose window rectangles share no pixel are drawn together: here three dents in
// A's front, one of them a primitive of two layers (a sphere hidden at A's back, then the
// dent), among two plain ones. The image equals that of the same solid with the two spheres
// subtracted one by one, and the counts stay those of one candidate layer at a time.
TEST_F(CsgGoldfeatherStatisticsGLTest, DisjointCandidatesOfSeveralLayersShareTheirPasses) {
  const ReferenceCountPtr<VekShape> a = sphere("A", 0, 0, 0, 1.5);
  const ReferenceCountPtr<VekShape> q1 = sphere("Q1", 0.8, 0.5, 1.17, 0.3);
  const ReferenceCountPtr<VekShape> q2 = sphere("Q2", 0, -0.8, 1.2, 0.3);
  const ReferenceCountPtr<VekShape> back = sphere("P1", -0.8, 0.5, -1.17, 0.3);
  const ReferenceCountPtr<VekShape> dent = sphere("P2", -0.8, 0.5, 1.17, 0.3);
  ReferenceCountPtr<VekShapes> pair(new VekShapes());
  pair->setName("P");
  pair->push_back(back);
  pair->push_back(dent);
  pair->setConvexity(2);

  CsgProducts apart;
  apart.push_back(
      csgfixtures::product({{a, true}, {q1, false}, {back, false}, {dent, false}, {q2, false}}));
  CsgStatistics statistics;
  renderGoldfeather(apart, options_, statistics);
  const std::vector<float> expected = gltest::readDepth(0, 0, kSize, kSize);
  ASSERT_LT(expected[csgview::pixelAt(-0.8, 0.5)], 1.0f);

  clear();
  CsgProducts together;
  together.push_back(csgfixtures::product({{a, true}, {q1, false}, {pair, false}, {q2, false}}));
  statistics = CsgStatistics();
  renderGoldfeather(together, options_, statistics);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), expected, kSize,
                                        kSize, pixelexpect::kMemoryTolerance));
  // Five candidate layers (A, Q1, two of P, Q2), each with one parity batch of three bits,
  // and a clear after each of P's layers.
  EXPECT_EQ(statistics.depthReads.value, 4u);
  EXPECT_EQ(statistics.depthWrites.value, 4u);
  EXPECT_EQ(statistics.stencilClears.value, 5u + 2u);
}

TEST_F(CsgGoldfeatherStatisticsGLTest, SinglePrimitivesNeedNoSaveMergeOrClear) {
  CsgProducts products;
  products.push_back(csgfixtures::product({{sphere("A", -1, -1, 0, 0.8), true}}));
  products.push_back(csgfixtures::product({{sphere("B", 1, 1, 0, 0.8), true}}));
  for (const NamedRenderer& renderer : kRenderers) {
    SCOPED_TRACE(renderer.name);
    clear();
    CsgStatistics statistics;
    renderer.render(products, options_, statistics);
    EXPECT_EQ(statistics.depthReads.value, 0u);
    EXPECT_EQ(statistics.depthWrites.value, 0u);
    EXPECT_EQ(statistics.stencilClears.value, 0u);
    EXPECT_EQ(statistics.depthComplexity.value, 0);
    const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
    EXPECT_LT(depth[csgview::pixelAt(-1, -1)], 1.0f);
    EXPECT_LT(depth[csgview::pixelAt(1, 1)], 1.0f);
  }
}

// Two identical products count one front and one back layer each, with culling on or off
// in the options and in the caller's state: the counts cull back faces as the layers are
// drawn, so the second product's count does not follow what the first one's passes left.
// Layered saves before each of the four layers but the first; Improved Layered once, for
// the second product.
TEST_F(CsgGoldfeatherStatisticsGLTest, LayeredCountsEveryProductWithBackFacesCulled) {
  CsgProducts products;
  for (int i = 0; i < 2; ++i)
    products.push_back(csgfixtures::product(
        {{sphere("A", 0, 0, 0, 1.0), true}, {sphere("B", 0.6, 0, 0, 0.6), false}}));
  struct Case {
    Renderer render;
    unsigned int depthReads;
  };
  for (const Case& c :
       {Case{renderLayeredGoldfeather, 3u}, Case{renderImprovedLayeredGoldfeather, 1u}}) {
    for (const bool cull : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (c.depthReads == 3 ? "Layered" : "ImprovedLayered")
                                        << (cull ? ", culling" : ", no culling"));
      options_.cullFaces = cull;
      if (cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      clear();
      CsgStatistics statistics;
      c.render(products, options_, statistics);
      EXPECT_EQ(statistics.frontDepthComplexity.value, 1 + 1);
      EXPECT_EQ(statistics.backDepthComplexity.value, 1 + 1);
      EXPECT_EQ(statistics.depthReads.value, c.depthReads);
    }
  }
  glEnable(GL_CULL_FACE);
}

// Layered: kA + kB layers, two stencil clears and one parity batch each, a save and merge
// for every layer after the first.
TEST_F(CsgGoldfeatherStatisticsGLTest, LayeredCountsLayersByDepthComplexity) {
  CsgProducts products;
  products.push_back(csgfixtures::product(
      {{sphere("A", 0, 0, 0, 1.0), true}, {sphere("B", 0.6, 0, 0, 0.6), false}}));
  CsgStatistics statistics;
  renderLayeredGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.frontDepthComplexity.value, 1);
  EXPECT_EQ(statistics.backDepthComplexity.value, 1);
  EXPECT_EQ(statistics.depthComplexity.value, 2);
  EXPECT_EQ(statistics.depthReads.value, 1u);
  EXPECT_EQ(statistics.depthWrites.value, 1u);
  EXPECT_EQ(statistics.stencilClears.value, 6u);
  EXPECT_TRUE(statistics.frontDepthComplexity.active && statistics.backDepthComplexity.active &&
              statistics.depthComplexity.active);

  // A product off screen costs its two counting passes and no layer.
  CsgProducts away;
  away.push_back(csgfixtures::product(
      {{sphere("A", 5, 5, 0, 0.5), true}, {sphere("B", 5, 5.2, 0, 0.3), false}}));
  clear();
  statistics = CsgStatistics();
  renderLayeredGoldfeather(away, options_, statistics);
  EXPECT_EQ(statistics.depthComplexity.value, 0);
  EXPECT_EQ(statistics.stencilClears.value, 0u);
  EXPECT_EQ(statistics.depthReads.value, 0u);
}

// Improved: K = 1 for one front and one back layer; the first product clears the depth
// buffer, a later one saves and restores it once.
TEST_F(CsgGoldfeatherStatisticsGLTest, ImprovedSavesDepthOncePerLaterProduct) {
  CsgProducts products;
  products.push_back(csgfixtures::product(
      {{sphere("A", -1, -1, 0, 0.8), true}, {sphere("B", -0.5, -1, 0, 0.5), false}}));
  CsgStatistics statistics;
  renderImprovedLayeredGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.stencilKBits.value, 1u);
  EXPECT_EQ(statistics.depthComplexity.value, 2);
  EXPECT_EQ(statistics.depthClears.value, 1u);
  EXPECT_EQ(statistics.depthReads.value, 0u);
  EXPECT_EQ(statistics.depthWrites.value, 0u);
  EXPECT_EQ(statistics.stencilReads.value, 0u);
  // Per layer: two clears and two parity batches of one bit in phase 1, one in phase 2.
  EXPECT_EQ(statistics.stencilClears.value, 2u * 5u);

  products.push_back(csgfixtures::product(
      {{sphere("C", 1, 1, 0, 0.8), true}, {sphere("D", 1.5, 1, 0, 0.5), false}}));
  clear();
  statistics = CsgStatistics();
  renderImprovedLayeredGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.depthClears.value, 1u);
  EXPECT_EQ(statistics.depthReads.value, 1u);
  EXPECT_EQ(statistics.depthWrites.value, 1u);
  EXPECT_EQ(statistics.depthComplexity.value, 4);
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  EXPECT_LT(depth[csgview::pixelAt(-1.3, -1)], 1.0f);
  EXPECT_LT(depth[csgview::pixelAt(0.7, 1)], 1.0f);
}

// Seven subtracted spheres stacked in depth inside A, and one that dents A's front where it
// overlaps the stack on screen: kB = 8, so K = 4 counter bits and 4 result bits for 9
// layers. The stencil buffer is saved twice and drawn back twice, and the depth equals that
// of Layered Goldfeather, which needs no such saves.
TEST_F(CsgGoldfeatherStatisticsGLTest, ImprovedSavesTheStencilWhenResultBitsRunOut) {
  CsgProduct stacked = csgfixtures::product({{sphere("A", 0, 0, 0, 1.5), true}});
  for (int i = 0; i < 7; ++i) {
    stacked.items.emplace_back(sphere("S" + std::to_string(i), 0, 0, -1.2 + 0.35 * i, 0.15), false);
  }
  stacked.items.emplace_back(sphere("T", 0.4, 0.3, 1.3, 0.4), false);
  CsgProducts products;
  products.push_back(stacked);

  CsgStatistics statistics;
  renderLayeredGoldfeather(products, options_, statistics);
  const std::vector<float> layered = gltest::readDepth(0, 0, kSize, kSize);
  clear();
  statistics = CsgStatistics();
  renderImprovedLayeredGoldfeather(products, options_, statistics);
  EXPECT_EQ(statistics.backDepthComplexity.value, 8);
  EXPECT_EQ(statistics.stencilKBits.value, 4u);
  EXPECT_EQ(statistics.stencilReads.value, 2u);
  EXPECT_EQ(statistics.stencilWrites.value, 2u);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), layered, kSize,
                                        kSize, pixelexpect::kMemoryTolerance));
}

// One primitive deeper than a count holds: 130 stacked squares for Improved (which counts to
// 127 beside its result bits, and draws that product with Layered's passes instead), 300 for
// Layered (which counts to 254 and leaves the deeper faces out). Each says so once per
// selection as the report's last line, until the statistics are reset, and writes nothing to
// the error stream (the program says it there); the report is unchanged without a notice.
TEST_F(CsgGoldfeatherStatisticsGLTest, LayeredSayOncePerSelectionWhenAPrimitiveIsTooDeep) {
  struct Case {
    const char* name;
    void (*render)(const CsgProducts&, const CsgOptions&, CsgStatistics&);
    int squares;
    int counted;  // a count saturates at 255
    const char* notice;
  };
  const Case cases[] = {
      {"Improved", renderImprovedLayeredGoldfeather, 130, 130,
       "Improved Layered: 1 product drawn with Layered; a primitive has more than 127 faces over "
       "one pixel"},
      {"Layered", renderLayeredGoldfeather, 300, 255,
       "Layered: a primitive has more than 254 faces over one pixel; its deeper faces are left "
       "out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsgProduct deep = csgfixtures::product({{sphere("A", 0, 0, 0, 1.0), true}});
    deep.items.emplace_back(ReferenceCountPtr<VekShape>(new csgview::StepSquares(c.squares, 0.0)),
                            false);
    CsgProducts products;
    products.push_back(deep);
    CsgStatistics statistics;
    testing::internal::CaptureStderr();
    for (int selection = 0; selection < 2; ++selection) {
      statistics.reset();
      for (int frame = 0; frame < 2; ++frame) {
        clear();
        statistics.beginFrame();
        c.render(products, options_, statistics);
        statistics.endFrame();
      }
      CsgStatistics quiet = statistics;
      quiet.notice.clear();
      EXPECT_EQ(statistics.report(), quiet.report() + "\n" + c.notice);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(statistics.backDepthComplexity.value, c.counted);
  }
}

}  // namespace
