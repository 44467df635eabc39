// Every CSG algorithm in a window without a stencil buffer. The GL test harness insists on 8
// stencil bits, so this program has its own main, which opens a window without GLUT_STENCIL.
// Parity tests and subtraction marks need stencil bits, so the images are wrong here; what is
// tested is that every renderer returns, raises no GL error and leaves a working context.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "csg/render/CsgOptions.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgShape.h"
#include "tests/csg/render/CsgDepthExpect.h"

namespace {

// Three products with subtractions, an intersection and a single primitive, and a ring of
// subtracted spheres, so every pass of every algorithm has work.
const char* const kModel =
    "A = box red scale 0.8 0.8 0.8 rotate 0 0 1 15 translate -0.8 0.6 0\n"
    "B = sphere green scale 0.6 0.6 0.6 translate -0.4 0.9 0.5\n"
    "C = sphere blue scale 0.9 0.9 0.9 translate 0.8 0.7 -0.1\n"
    "D = cylinder yellow scale 0.6 0.6 2 translate 0.9 0.6 -1.1\n"
    "E = cone orange scale 0.7 0.7 1.2 rotate 1 0 0 -90 translate 0.1 -0.6 0\n"
    "R1 = sphere green scale 0.3 0.3 0.3 translate 0.9 0.3 0.7\n"
    "R2 = sphere green scale 0.3 0.3 0.3 translate 0.6 0.7 0.7\n"
    "R3 = sphere green scale 0.3 0.3 0.3 translate 1.1 0.8 0.6\n"
    "Tree = ((((A-B).(B+E))+(((C.D)-R1)-(R2+R3)))+E)\n";

GLint stencilBits() {
  GLint bits = -1;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits;
}

TEST(CsgNoStencilGLTest, TheWindowHasNoStencilBuffer) {
  EXPECT_EQ(stencilBits(), 0);
}

using Renderer = void (*)(const CsgProducts&, const CsgOptions&, CsgStatistics&);

struct Case {
  const char* name;
  Renderer render;
  bool zBufferCopy;
  bool overlapGraph;
};

const Case kCases[] = {
    {"Goldfeather", renderGoldfeather, false, true},
    {"GoldfeatherCopy", renderGoldfeather, true, true},
    {"Layered", renderLayeredGoldfeather, false, true},
    {"LayeredCopy", renderLayeredGoldfeather, true, true},
    {"ImprovedLayered", renderImprovedLayeredGoldfeather, false, true},
    {"ImprovedLayeredCopy", renderImprovedLayeredGoldfeather, true, true},
    {"ScsGraph", renderSCS, false, true},
    {"ScsPermutationCopy", renderSCS, true, false},
};

class CsgNoStencilGLTest : public ::testing::TestWithParam<Case> {};

TEST_P(CsgNoStencilGLTest, RendererReturnsWithoutGLErrors) {
  ASSERT_EQ(stencilBits(), 0);
  CsgShape shape;
  std::istringstream text(kModel);
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(text, out, err)) << err.str();
  ASSERT_TRUE(shape.select(0));
  CsgOptions options;
  options.zBufferCopy = GetParam().zBufferCopy;
  options.overlapGraph = GetParam().overlapGraph;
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

INSTANTIATE_TEST_SUITE_P(Algorithms, CsgNoStencilGLTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "GL tests need an X display; run them under xvfb-run.\n");
    return 1;
  }
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(128, 128);
  glutCreateWindow("tarnel GL test without stencil");
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  return RUN_ALL_TESTS();
}
