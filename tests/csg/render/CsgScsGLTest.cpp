// SCS: the passes' images on boxes whose depths are known exactly, the statistics the
// renderer counts, depth-complexity sampling in the sequence choice, and inputs that must not
// crash it. Exact images of every algorithm are compared with a CPU reference elsewhere.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgSequence.h"
#include "csg/render/CsgShape.h"
#include "csg/verify/CsgReference.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using csgview::kSize;
using Shape = ReferenceCountPtr<VekShape>;

// Window depth of the plane z of the view (eye depths -10 to 10, looking down -z).
float depthOf(double z) {
  return static_cast<float>((10.0 - z) / 20.0);
}

// Depth reads of planes the view draws exactly; far from the 24-bit rounding of two steps.
constexpr double kPlaneTolerance = 2.0 * pixelexpect::kDepthStep;

Shape box(const std::string& name, const Vector& low, const Vector& high) {
  Shape shape(new GlutCube(true, low, high));
  shape->setName(name);
  return shape;
}

CsgProducts productsOf(std::vector<CsgProduct> list) {
  CsgProducts products;
  for (CsgProduct& p : list) products.push_back(std::move(p));
  return products;
}

GLint integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// The depth complexity as the renderer samples it, with the options' culling.
CsgDepthComplexityMeasure sampling(const CsgOptions& options) {
  return [options](const std::vector<CsgProductItem>& items,
                   const std::vector<unsigned int>& indices) {
    return estimateDepthComplexity(items, indices, options);
  };
}

class CsgScsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    // Copy mode copies for real: these tests allow for inexact copies.
    options_.depthCopiesExact = true;
  }

  // Renders and checks that the state the renderer may not change comes back as it was.
  void render(const CsgProducts& products) {
    glStencilMask(0x0F);
    const std::vector<GLint> viewport = gltest::viewportNow();
    renderSCS(products, options_, statistics_);
    EXPECT_EQ(gltest::viewportNow(), viewport);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), 0x0F);
    EXPECT_EQ(integer(GL_STENCIL_CLEAR_VALUE), 0);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glStencilMask(~0u);
  }

  std::vector<float> depth() const { return gltest::readDepth(0, 0, kSize, kSize); }

  CsgOptions options_;
  CsgStatistics statistics_;
};

// A slab with a box drilled right through it (B1) and a pocket whose floor lies inside it
// (B2), under every combination of the subtraction and clipping passes.
TEST_F(CsgScsGLTest, SubtractionAndClippingPasses) {
  const CsgProducts products = productsOf({csgfixtures::product({
      {box("A", Vector(-1.5, -1.5, -1), Vector(1.5, 1.5, 1)), true},
      {box("B1", Vector(-1.2, -0.5, -2), Vector(-0.2, 0.5, 2)), false},
      {box("B2", Vector(0.2, -0.5, 0), Vector(1.2, 0.5, 2)), false},
  })});
  const struct {
    bool subtraction, clip;
    float drilled, pocket;
  } cases[] = {
      {true, true, 1.0f, depthOf(0)},
      // Without the clipping pass B1's inner face stays visible behind A's back face.
      {true, false, depthOf(-2), depthOf(0)},
      // Without the subtraction pass the product is the slab; the clip belongs to it.
      {false, true, depthOf(1), depthOf(1)},
      {false, false, depthOf(1), depthOf(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("subtraction ") + (c.subtraction ? "on" : "off") + ", clip " +
                 (c.clip ? "on" : "off"));
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    options_.scsSubtraction = c.subtraction;
    options_.scsZBufferClip = c.clip;
    render(products);
    const std::vector<float> d = depth();
    EXPECT_NEAR(d[csgview::pixelAt(-0.7, 0)], c.drilled, kPlaneTolerance);
    EXPECT_NEAR(d[csgview::pixelAt(0.7, 0)], c.pocket, kPlaneTolerance);
    EXPECT_NEAR(d[csgview::pixelAt(0, 1)], depthOf(1), kPlaneTolerance);
    EXPECT_EQ(d[csgview::pixelAt(1.8, 1.8)], 1.0f);
  }
}

// A slab notched at its right edge, merged after a bar that lies in front of that edge: the
// notch, the slab's last columns and the bar over them lie at the very edge of the slab's
// window rectangle, so they come out right only when the passes, the subtraction steps and
// the merge reach that edge.
TEST_F(CsgScsGLTest, ANotchAtTheEdgeOfTheProductIsCut) {
  const CsgProducts products = productsOf({
      csgfixtures::product({{box("Bar", Vector(0.92, 0.6, 1.2), Vector(1.8, 0.9, 1.6)), true},
                            {box("Cut", Vector(1.4, 0.5, 1), Vector(1.6, 1, 2)), false}}),
      csgfixtures::product({{box("Slab", Vector(-1, -1, -1), Vector(1, 1, 1)), true},
                            {box("Notch", Vector(0.9, -0.5, -1.5), Vector(1.5, 0.5, 1.5)), false}}),
  });
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy mode" : "memory mode");
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    options_.zBufferCopy = copy;
    render(products);
    const std::vector<float> d = gltest::readDepth(0, 0, kSize, kSize);
    // Copy mode draws into the left half: x is squeezed into it.
    const double scale = copy ? 0.5 : 1.0;
    auto at = [&](double x, double y) { return d[csgview::pixelAt((x + 2) * scale - 2, y)]; };
    EXPECT_EQ(at(0.97, 0), 1.0f);
    EXPECT_NEAR(at(0.97, -0.8), depthOf(1), kPlaneTolerance);
    EXPECT_NEAR(at(0.85, 0), depthOf(1), kPlaneTolerance);
    EXPECT_NEAR(at(0.97, 0.75), depthOf(1.6), kPlaneTolerance);
    EXPECT_NEAR(at(1.2, 0.75), depthOf(1.6), kPlaneTolerance);
    EXPECT_EQ(at(1.5, 0.75), 1.0f);
  }
}

// Two boxes drawn as one intersected primitive (not convex): its front faces overwrite each
// other, the far one last, so the near one's back face lies in front of the surface, which
// the clipping pass resets to far. It runs only with the subtraction pass, even though the
// subtracted box misses the product.
TEST_F(CsgScsGLTest, ClippingPassRunsOnlyAfterSubtraction) {
  auto* pair = new VekShapes();
  pair->push_back(box("Near", Vector(-1, -1, 0.5), Vector(0.5, 1, 1.5)));
  pair->push_back(box("Far", Vector(-0.5, -1, -1.5), Vector(1, 1, -0.5)));
  pair->setName("Pair");
  CsgProduct twoBoxes;
  twoBoxes.items.emplace_back(Shape(pair), true);
  twoBoxes.items.emplace_back(box("B", Vector(1.5, 1.5, -0.2), Vector(1.9, 1.9, 0.2)), false);
  const CsgProducts products = productsOf({twoBoxes});
  options_.overlapGraph = false;
  options_.sampleDepthComplexity = false;
  for (const bool subtraction : {true, false}) {
    SCOPED_TRACE(subtraction ? "subtraction on" : "subtraction off");
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    options_.scsSubtraction = subtraction;
    render(products);
    EXPECT_NEAR(depth()[csgview::pixelAt(0, 0)], subtraction ? 1.0f : depthOf(-0.5),
                kPlaneTolerance);
  }
}

// n small boxes pocket a slab, one step each (no two overlap, so the overlap graph orders
// none against another); the last, larger one is deeper. With 8 stencil bits the marks
// wrap after 255 steps: one counted clear per wrap, besides the intersection pass's.
TEST_F(CsgScsGLTest, LongSequencesWrapTheStencilReference) {
  ASSERT_EQ(integer(GL_STENCIL_BITS), 8);
  const struct {
    int steps;
    unsigned int clears;
  } cases[] = {{1, 1}, {255, 1}, {256, 2}, {300, 2}, {510, 2}, {511, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("sequence of " + std::to_string(c.steps));
    CsgProduct pockets =
        csgfixtures::product({{box("A", Vector(-1.9, -1.9, -1), Vector(1.9, 1.9, 1)), true}});
    for (int i = 0; i + 1 < c.steps; ++i) {
      const double x = -1.85 + 0.15 * (i % 25);
      const double y = -1.85 + 0.09 * (i / 25);
      pockets.items.emplace_back(
          box("P" + std::to_string(i), Vector(x, y, 0.5), Vector(x + 0.05, y + 0.05, 2)), false);
    }
    pockets.items.emplace_back(box("Last", Vector(-1, 0.5, 0.2), Vector(1, 1.5, 2)), false);
    buildOverlapGraph(pockets);
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    statistics_ = CsgStatistics();
    render(productsOf({pockets}));
    EXPECT_EQ(statistics_.subtractions.value, c.steps);
    EXPECT_EQ(statistics_.stencilClears.value, c.clears);
    EXPECT_EQ(statistics_.stencilBits.value, 8u);
    EXPECT_TRUE(statistics_.stencilBits.active);
    EXPECT_EQ(statistics_.intersections.value, 0);
    EXPECT_EQ(statistics_.depthClears.value, 0u);
    EXPECT_NEAR(depth()[csgview::pixelAt(0, 1)], depthOf(0.2), kPlaneTolerance);
  }
}

TEST_F(CsgScsGLTest, StatisticsOfProductsAndMerges) {
  // An intersection of two boxes minus a pocket, a one-item product that follows it (drawn
  // straight in), then an intersection of three: two merges through the depth store.
  const CsgProducts products = productsOf({
      csgfixtures::product({{box("A", Vector(-1.9, -1.9, -1), Vector(0, 0, 1)), true},
                            {box("B", Vector(-1.5, -1.5, -1), Vector(0.5, 0.5, 0.5)), true},
                            {box("P", Vector(-1, -1, 0), Vector(-0.5, -0.5, 2)), false}}),
      csgfixtures::product({{box("C", Vector(0.5, 0.5, -1), Vector(1.5, 1.5, 1.5)), true}}),
      csgfixtures::product({{box("D", Vector(-1.9, 0.2, -1), Vector(0, 1.9, 0)), true},
                            {box("E", Vector(-1.5, 0.5, -1), Vector(0.5, 1.5, 1)), true},
                            {box("F", Vector(-1, 0.2, -1), Vector(-0.2, 1.9, 1)), true}}),
  });
  options_.sampleDepthComplexity = false;
  render(products);
  EXPECT_EQ(statistics_.intersections.value, 5);
  EXPECT_EQ(statistics_.depthClears.value, 2u);
  EXPECT_EQ(statistics_.stencilClears.value, 2u);
  EXPECT_EQ(statistics_.subtractions.value, 1);
  EXPECT_EQ(statistics_.depthReads.value, 1u);
  EXPECT_EQ(statistics_.depthWrites.value, 1u);
  for (const auto* active : {&statistics_.depthReads.active, &statistics_.depthWrites.active,
                             &statistics_.depthClears.active, &statistics_.stencilClears.active,
                             &statistics_.stencilBits.active, &statistics_.intersections.active,
                             &statistics_.subtractions.active, &statistics_.encodeTime.active,
                             &statistics_.drawTime.active}) {
    EXPECT_TRUE(*active);
  }
  EXPECT_FALSE(statistics_.depthComplexity.active);
  const std::vector<float> d = depth();
  EXPECT_NEAR(d[csgview::pixelAt(-1.2, -1.2)], depthOf(0.5), kPlaneTolerance);  // A.B
  EXPECT_NEAR(d[csgview::pixelAt(-0.7, -0.7)], depthOf(0), kPlaneTolerance);    // the pocket
  EXPECT_NEAR(d[csgview::pixelAt(1, 1)], depthOf(1.5), kPlaneTolerance);        // C
  EXPECT_NEAR(d[csgview::pixelAt(-0.6, 1)], depthOf(0), kPlaneTolerance);       // D.E.F
  EXPECT_EQ(d[csgview::pixelAt(-1.7, 1)], 1.0f);                                // D only
  EXPECT_EQ(d[csgview::pixelAt(-1.7, -1.7)], 1.0f);                             // A only

  // A frame without a subtraction pass reads no stencil bits.
  statistics_ = CsgStatistics();
  options_.scsSubtraction = false;
  render(products);
  EXPECT_FALSE(statistics_.stencilBits.active);
  EXPECT_EQ(statistics_.subtractions.value, 0);
}

// A leading product of one primitive goes through the intersection pass, which draws its
// front faces over the depth buffer as it is, nearer or farther, without clearing it.
TEST_F(CsgScsGLTest, LeadingSinglePrimitiveIsDrawnOverTheDepthBuffer) {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  fillViewportAtDepth(0.3);
  glPopAttrib();
  render(
      productsOf({csgfixtures::product({{box("C", Vector(-1, -1, -1), Vector(1, 1, 1)), true}})}));
  const std::vector<float> d = depth();
  EXPECT_NEAR(d[csgview::pixelAt(0, 0)], depthOf(1), kPlaneTolerance);
  EXPECT_NEAR(d[csgview::pixelAt(1.5, 1.5)], 0.3, kPlaneTolerance);
  EXPECT_EQ(statistics_.depthClears.value, 0u);
  EXPECT_EQ(statistics_.stencilClears.value, 1u);
  EXPECT_EQ(statistics_.intersections.value, 0);
}

// The depth store in copy mode keeps the result in the right half of the window: products
// are merged with it as in memory mode, so both give the same image.
TEST_F(CsgScsGLTest, CopyModeMergesProductsLikeMemoryMode) {
  const CsgProducts products = productsOf({
      csgfixtures::product({{box("A", Vector(-1.5, -1.5, -1), Vector(0.5, 0.5, 1)), true},
                            {box("P", Vector(-1, -1, 0), Vector(0, 0, 2)), false}}),
      csgfixtures::product({{box("C", Vector(-0.5, -0.5, -1.5), Vector(1.5, 1.5, 0.5)), true},
                            {box("D", Vector(-1, -1, -1.5), Vector(1.8, 1.8, 1.5)), true}}),
      csgfixtures::product({{box("E", Vector(0, -1.8, -1), Vector(1.8, -0.2, 1.8)), true},
                            {box("F", Vector(0.5, -1.5, -1), Vector(1.2, -0.5, 2)), false}}),
  });
  options_.sampleDepthComplexity = false;
  // Memory mode into the half-wide viewport that copy mode draws in.
  glViewport(0, 0, kSize / 2, kSize);
  render(products);
  const std::vector<float> memory = gltest::readDepth(0, 0, kSize / 2, kSize);
  const CsgStatistics memoryStatistics = statistics_;

  csgview::setUpView();
  glEnable(GL_CULL_FACE);
  statistics_ = CsgStatistics();
  options_.zBufferCopy = true;
  render(products);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize / 2, kSize), memory,
                                        kSize / 2, kSize, csgfixtures::kCopyTolerance));
  EXPECT_EQ(statistics_.depthReads.value, 2u);
  EXPECT_EQ(statistics_.depthWrites.value, 2u);
  EXPECT_EQ(memoryStatistics.depthWrites.value, 2u);
}

// Without the overlap graph the sequence orders every arrangement of k subtracted
// primitives, k measured as the most front faces of them on one pixel (half of all faces
// when culling is off); the statistic holds the last product's k.
TEST_F(CsgScsGLTest, ChooseSequenceSamplesDepthComplexity) {
  const Shape a = box("A", Vector(-1.9, -1.9, -1.9), Vector(1.9, 1.9, 1.9));
  const auto cube = [](const std::string& name, double x, double z) {
    return box(name, Vector(x, -0.3, z), Vector(x + 0.6, 0.3, z + 0.5));
  };
  const struct {
    const char* what;
    std::vector<std::pair<Shape, bool>> items;
    bool cull;
    unsigned int k;
  } cases[] = {
      {"side by side",
       {{a, true},
        {cube("a", -1.5, 0), false},
        {cube("b", -0.5, 0), false},
        {cube("c", 0.5, 0), false}},
       true,
       1},
      {"stacked",
       {{a, true},
        {cube("a", 0, -1.5), false},
        {cube("b", 0, -0.5), false},
        {cube("c", 0, 0.5), false}},
       true,
       3},
      {"stacked, both faces counted",
       {{a, true},
        {cube("a", 0, -1.5), false},
        {cube("b", 0, -0.5), false},
        {cube("c", 0, 0.5), false}},
       false,
       3},
      {"two stacked, one apart",
       {{a, true},
        {cube("a", 0, -1.5), false},
        {cube("b", 0, -0.5), false},
        {cube("c", -1.5, 0), false}},
       true,
       2},
      {"nothing subtracted", {{a, true}}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    csgview::setUpView();
    CsgOptions options;
    options.overlapGraph = false;
    options.cullFaces = c.cull;
    const CsgProduct sampled = csgfixtures::product(c.items);
    CsgSequence sequence;
    CsgStatistics statistics;
    chooseSequence(sampled, options, sampling(options), sequence, statistics);
    EXPECT_TRUE(statistics.depthComplexity.active);
    EXPECT_EQ(statistics.depthComplexity.value, static_cast<int>(c.k));
    CsgSequence expected;
    for (const std::uint32_t object :
         permutationSequence(static_cast<unsigned int>(sampled.items.size() - 1), c.k)) {
      expected.push_back(object + 1);
    }
    EXPECT_EQ(sequence, expected);
    EXPECT_TRUE(statistics.encodeTime.active);
  }

  // In a frame of two products the statistic is the last product's k, not the sum.
  csgview::setUpView();
  glEnable(GL_CULL_FACE);
  options_.overlapGraph = false;
  render(productsOf({csgfixtures::product(cases[1].items), csgfixtures::product(cases[0].items)}));
  EXPECT_EQ(statistics_.depthComplexity.value, 1);
}

// The graph strategy samples each component of more than one primitive: four that all
// overlap, seen as two stacks of two, take the sequence for k = 2.
TEST_F(CsgScsGLTest, GraphStrategySamplesComponents) {
  const Shape a = box("A", Vector(-1.9, -1.9, -1.9), Vector(1.9, 1.9, 1.9));
  CsgProduct four = csgfixtures::product({{a, true}});
  for (int i = 0; i < 4; ++i) {
    const double x = i < 2 ? -1.0 : 0.2;
    const double z = i % 2 == 0 ? -1.0 : 0.2;
    four.items.emplace_back(
        box(std::string(1, char('a' + i)), Vector(x, -0.5, z), Vector(x + 0.8, 0.5, z + 0.8)),
        false);
  }
  four.graph = CsgOverlapGraph(5);
  for (unsigned int i = 0; i < 5; ++i) {
    for (unsigned int j = i + 1; j < 5; ++j) four.graph.setEdge(i, j, true);
  }
  CsgSequence sequence;
  CsgStatistics statistics;
  chooseSequence(four, CsgOptions(), sampling(CsgOptions()), sequence, statistics);
  EXPECT_EQ(sequenceText(sequence, four), "7: a b c d a b c ");
  // The graph strategy does not report depth complexity.
  EXPECT_FALSE(statistics.depthComplexity.active);
}

// A slab drilled by a column of spheres, each overlapping the next, the deepest first in
// product order: the surface goes down one sphere at a time, in the order the sequences
// reach last. With the depth complexity assumed to be the number of holes the sequences run
// to hundreds of steps, and once the image is finished the rest are skipped. The image must
// be the exact one.
TEST(CsgScsLongSequenceGLTest, SkippedStepsLeaveTheExactImage) {
  std::mt19937 random(4004);
  std::ostringstream model;
  model << "Slab = box yellow scale 1.6 1.6 1\n";
  std::string holes;
  for (int i = 0; i < 24; ++i) {
    const auto coordinate = [&](double range) {
      return (static_cast<double>(random() % 1000) / 999.0 - 0.5) * range;
    };
    const double radius = 0.1 + 0.05 * static_cast<double>(random() % 1000) / 999.0;
    model << "H" << i << " = sphere orange scale " << radius << ' ' << radius << ' ' << radius
          << " translate " << coordinate(0.2) << ' ' << coordinate(0.2) << ' '
          << -0.8 + 1.7 * i / 23.0 << '\n';
    // Operators take two operands: (H0+(H1+(...+H23))).
    holes += i < 23 ? "(H" + std::to_string(i) + "+" : "H23" + std::string(23, ')');
  }
  model << "Tree = (Slab-" << holes << ")\n";
  CsgShape shape;
  std::istringstream text(model.str());
  std::ostringstream out, errors;
  ASSERT_TRUE(shape.read(text, out, errors)) << errors.str();
  ASSERT_TRUE(shape.select(0));
  const CsgReference reference(shape.trees.front());
  ASSERT_TRUE(reference.valid()) << reference.error();
  // Seen straight down the column, so that rays pass through all of it.
  CsgView view = csgdepth::standardView();
  view.modelView = matrixTranslate(Vector(0.0, 0.0, -5.0));
  const CsgReferenceImage expected = reference.render(view);

  for (const bool graph : {false, true}) {
    SCOPED_TRACE(graph ? "overlap graph" : "all holes ordered together");
    CsgOptions options;
    options.overlapGraph = graph;
    options.sampleDepthComplexity = false;
    CsgSequence sequence;
    CsgStatistics scratch;
    chooseSequence(shape.products().front(), options, {}, sequence, scratch);
    EXPECT_GE(sequence.size(), 200u);
    pixelexpect::resetState();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    csgdepth::applyView(view);
    CsgStatistics statistics;
    renderSCS(shape.products(), options, statistics);
    EXPECT_EQ(statistics.subtractions.value, static_cast<int>(sequence.size()));
    // As in the reference image tests: two 24-bit steps on shallow faces, jumps above 0.02.
    EXPECT_TRUE(csgdepth::depthMatches(gltest::readDepth(0, 0, view.width, view.height), expected,
                                       2e-6, 0.02, 400));
  }
}

}  // namespace
