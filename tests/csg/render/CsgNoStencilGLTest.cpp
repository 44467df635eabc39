// Every CSG algorithm in a window without a stencil buffer (the harness variant for tests
// named ...NoStencilGLTest opens one).
// Parity tests and subtraction marks need stencil bits, so the images are wrong here; what is
// tested is that every renderer returns, raises no GL error and leaves a working context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csg/render/CsgOptions.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgShape.h"
#include "csg/render/CsgStencil.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgTestView.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

GLint stencilBits() {
  GLint bits = -1;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits;
}

class CsgNoStencilGLTest : public ::testing::TestWithParam<csgfixtures::Case> {};

TEST_P(CsgNoStencilGLTest, RendererReturnsWithoutGLErrors) {
  ASSERT_EQ(stencilBits(), 0);
  CsgShape shape;
  // The fixture of several products, with subtractions, an intersection and a single primitive.
  std::istringstream text(csgfixtures::kFixtures[0].model);
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(text, out, err)) << err.str();
  ASSERT_TRUE(shape.select(0));
  CsgOptions options;
  options.zBufferCopy = GetParam().zBufferCopy;
  options.overlapGraph = GetParam().overlapGraph;
  options.sampleDepthComplexity = GetParam().sampleDepthComplexity;
  CsgStatistics statistics;

  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const CsgView view = csgdepth::standardView();
  csgdepth::applyView(view);
  GetParam().render(shape.products(), options, statistics);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The context still draws: a clear is read back as cleared.
  glViewport(0, 0, view.width, view.height);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  float depth = 0;
  glReadPixels(view.width / 2, view.height / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(depth, 0.25f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

ReferenceCountPtr<VekShape> sphere(const std::string& name, double x, double y, double radius) {
  ReferenceCountPtr<VekShape> shape(new GlutSphere(true, radius, 24, 24));
  shape->setName(name);
  shape->setTransformation(matrixTranslate(Vector(x, y, 0)));
  return shape;
}

ReferenceCountPtr<VekShape> box(const std::string& name, const Vector& low, const Vector& high) {
  ReferenceCountPtr<VekShape> shape(new GlutCube(true, low, high));
  shape->setName(name);
  return shape;
}

// A sphere with 40 smaller ones along a line, every third intersected, the others subtracted,
// and a single sphere: more parity tests than any stencil bits could hold.
CsgProducts spheresInARow() {
  CsgProduct row = csgfixtures::product({{sphere("A", 0, 0, 1.0), true}});
  for (int i = 0; i < 40; ++i)
    row.items.emplace_back(sphere("S" + std::to_string(i), -1.8 + 0.09 * i, 0.5, 0.3), i % 3 == 0);
  CsgProducts products;
  products.push_back(row);
  products.push_back(csgfixtures::product({{sphere("C", 1, 1, 0.5), true}}));
  return products;
}

// A slab drilled by 300 thin boxes: a subtraction sequence of 300 steps.
CsgProducts drilledSlab() {
  CsgProduct drilled =
      csgfixtures::product({{box("A", Vector(-1.9, -1.9, -1), Vector(1.9, 1.9, 1)), true}});
  for (int i = 0; i < 300; ++i) {
    const double x = -1.85 + 0.15 * (i % 25);
    const double y = -1.85 + 0.3 * (i / 25);
    drilled.items.emplace_back(
        box("P" + std::to_string(i), Vector(x, y, 0.5), Vector(x + 0.05, y + 0.05, 2)), false);
  }
  buildOverlapGraph(drilled);
  CsgProducts products;
  products.push_back(drilled);
  return products;
}

// Large products without stencil bits: every renderer finishes without GL errors. One that
// draws from subtraction sequences gets a sequence of 300 steps, and its largest stencil
// reference is then 0, so it starts every subtraction step with a clear; the others get many
// primitives in one product.
TEST(CsgNoStencilLargeGLTest, LargeProductsRunWithoutGLErrors) {
  for (const CsgAlgorithm& algorithm : csgImageSpaceAlgorithms()) {
    SCOPED_TRACE(algorithm.name);
    const bool sequences = algorithm.relies(csgUsesSequences);
    csgview::setUpView();
    glEnable(GL_CULL_FACE);
    const CsgProducts products = sequences ? drilledSlab() : spheresInARow();
    CsgStatistics statistics;
    algorithm.render(products, CsgOptions(), statistics);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (sequences) {
      EXPECT_EQ(statistics.stencilBits.value, 0u);
      EXPECT_EQ(statistics.subtractions.value, 300);
      EXPECT_EQ(statistics.stencilClears.value, 301u);
    }
  }
  GlutSphere alone(true, 1.0, 12, 12);
  EXPECT_EQ(maxDepthComplexity(alone), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  pixelexpect::resetState();
}

INSTANTIATE_TEST_SUITE_P(Algorithms, CsgNoStencilGLTest, ::testing::ValuesIn(csgfixtures::kCases),
                         [](const ::testing::TestParamInfo<csgfixtures::Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
