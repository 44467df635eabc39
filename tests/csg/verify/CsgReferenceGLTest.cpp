// The CPU reference against plain depth-tested drawing, before any CSG algorithm: a union
// of every kind of primitive drawn with GL_LESS must give the reference's depth image. This
// proves the projection, the tessellations and the tolerance the algorithm tests rely on.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <sstream>

#include "csg/model/CsgModel.h"
#include "csg/verify/CsgReference.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"

namespace {

// Sphere, box, cylinder, cone and a tetrahedron mesh, each turned and overlapping the next.
const char* const kUnionModel =
    "S = sphere red scale 0.8 0.8 0.8 translate -0.9 0.8 0.1\n"
    "B = box green scale 0.6 0.6 0.6 rotate 1 1 0 30 translate 0.8 0.8 0.2\n"
    "C = cylinder blue scale 0.6 0.6 1.3 rotate 1 0 0 70 translate -0.9 -0.4 0.3\n"
    "K = cone yellow scale 0.7 0.7 1.1 rotate 0 1 0 -50 translate 1.1 -1 0\n"
    "T = mesh 4\n"
    "0 0 0 0 0 0  0 1 0 0 0 0  1 0 0 0 0 0\n"
    "0 0 0 0 0 0  1 0 0 0 0 0  0 0 1 0 0 0\n"
    "0 0 0 0 0 0  0 0 1 0 0 0  0 1 0 0 0 0\n"
    "1 0 0 0 0 0  0 1 0 0 0 0  0 0 1 0 0 0\n"
    "0 orange scale 1.3 1.3 1.3 rotate 0 0 1 20 translate -0.2 -1.1 -0.4\n"
    "Tree = ((((S+B)+C)+K)+T)\n";

// GL transforms the vertices in float and interpolates depth in float before it stores 24
// bits (steps of 6e-8). On faces seen head-on llvmpipe stayed within a few steps; steep
// faces get csgdepth::kSnap of their per-pixel depth step on top. Both stay far below what a
// wrong face or tessellation makes: a sphere tessellation turned by half a slice moves its
// faces by about 1e-3 of the depth range.
constexpr double kTolerance = 1e-6;
// Neighbouring pixels on one face differ by at most a few hundredths of the depth range
// in this view except on faces seen almost edge-on; larger steps are depth jumps.
constexpr double kJump = 0.02;

// The standard orthographic view, and a perspective one from 5 units away (the viewer
// draws orthographically; a projection read from GL may be either).
TEST(CsgReferenceGLTest, PlainUnionMatchesTheReference) {
  CsgModel model;
  std::istringstream text(kUnionModel);
  std::ostringstream out, err;
  ASSERT_TRUE(model.read(text, out, err)) << err.str();
  const CsgReference reference(model.trees.front());
  ASSERT_TRUE(reference.valid()) << reference.error();
  for (const bool perspective : {false, true}) {
    SCOPED_TRACE(perspective ? "perspective" : "orthographic");
    CsgView view = csgdepth::standardView();
    if (perspective) {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gluPerspective(50.0, 1.0, 2.0, 8.0);
      view.projection = Matrix(GL_PROJECTION_MATRIX);
      glMatrixMode(GL_MODELVIEW);
    }
    pixelexpect::resetState();
    glEnable(GL_DEPTH_TEST);
    csgdepth::applyView(view);
    for (const auto& primitive : model.primitives) primitive->draw();
    const std::vector<float> depth = gltest::readDepth(0, 0, view.width, view.height);
    EXPECT_TRUE(csgdepth::depthMatches(depth, reference.render(view), kTolerance, kJump, 2500));
  }
}

}  // namespace
