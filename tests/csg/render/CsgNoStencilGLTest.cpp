// Every CSG algorithm in a window without a stencil buffer (the harness variant for tests
// named ...NoStencilGLTest opens one).
// Parity tests and subtraction marks need stencil bits, so the images are wrong here; what is
// tested is that every renderer returns, raises no GL error and leaves a working context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "csg/render/CsgOptions.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgShape.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"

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
  const csgreference::View view = csgdepth::standardView();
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

INSTANTIATE_TEST_SUITE_P(Algorithms, CsgNoStencilGLTest, ::testing::ValuesIn(csgfixtures::kCases),
                         [](const ::testing::TestParamInfo<csgfixtures::Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
