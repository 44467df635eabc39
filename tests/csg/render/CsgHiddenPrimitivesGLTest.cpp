// Preview's leaving out of primitives hidden inside a solid sphere or cube: which ones it leaves
// out, and that the picture (colour and depth) is the one drawing every primitive gives.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/render/CsgDisplayModes.h"
#include "csg/render/CsgHiddenPrimitives.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

struct Leaf {
  VekShape* shape;
  Vector at;
  VekColor color;
  bool hidden;
  Vector scale{1.0, 1.0, 1.0};
};

struct Case {
  const char* name;
  std::function<std::vector<Leaf>()> leaves;
  // Placement of the whole view under the orthographic projection of [-2, 2]^2, eye depths
  // -10 to 10.
  Matrix view;
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Matrix kTurned =
    matrixRotate(Vector(0.0, 1.0, 0.0), 25.0) * matrixRotate(Vector(1.0, 0.0, 0.0), -35.0);

const Case kCases[] = {
    // The cover drawn between the hidden ones; the cube that ignores colour takes the colour of
    // the hidden sphere before it, as it would if that sphere were drawn.
    {"InsideASphereBeforeAndAfterIt",
     [] {
       auto* ignoring = new GlutCube(true, 0.4);
       ignoring->setIgnoreColor(true);
       return std::vector<Leaf>{
           {new GlutSphere(true, 0.4, 15, 15), {-0.3, 0.2, 0.3}, namedColors::blue, true},
           {ignoring, {1.5, 1.5, 0.0}, namedColors::white, false},
           {new GlutSphere(true, 1.2, 15, 15), {-0.5, 0.0, 0.0}, namedColors::red, false},
           {new GlutCube(true, 0.6), {-0.7, -0.3, 0.0}, namedColors::green, true}};
     },
     kTurned},
    {"CylinderInsideACube",
     [] {
       return std::vector<Leaf>{{new GlutCube(true, 3.0), {0.0, 0.0, 0.0}, namedColors::red, false},
                                {new GlutCylinder(true, 0.5, 1.0, 15, 10, 5),
                                 {0.2, 0.0, -0.5},
                                 namedColors::blue,
                                 true}};
     },
     kTurned},
    // Boxes inside the round sphere, but the spheres poke through the faces of its coarse
    // tessellation: a ring of them at 67 degrees from the pole, in the band whose faces come
    // nearest the centre (0.815 of the radius).
    {"BetweenTheFacesAndTheRoundSphere",
     [] {
       std::vector<Leaf> leaves{
           {new GlutSphere(true, 1.8, 6, 4), {0.0, 0.0, 0.0}, namedColors::red, false}};
       for (int k = 0; k < 24; ++k) {
         const Matrix turn = matrixRotate(Vector(0.0, 0.0, 1.0), 15.0 * k);
         leaves.push_back({new GlutSphere(true, 0.15, 15, 15),
                           turn* Vector(1.45 * 0.92, 0.0, 1.45 * 0.39), namedColors::blue, false});
       }
       return leaves;
     },
     MatrixIdentity},
    // The same band of the coarse sphere, with the spheres' boxes just inside its faces: were
    // the faces nearer than the inner radius taken for them, the spheres would show.
    {"JustInsideTheFacesOfACoarseSphere",
     [] {
       std::vector<Leaf> leaves{
           {new GlutSphere(true, 1.8, 6, 4), {0.0, 0.0, 0.0}, namedColors::red, false}};
       for (int k = 0; k < 24; ++k) {
         const Matrix turn = matrixRotate(Vector(0.0, 0.0, 1.0), 15.0 * k);
         leaves.push_back({new GlutSphere(true, 0.1, 15, 15),
                           turn* Vector(1.27 * 0.92, 0.0, 1.27 * 0.39), namedColors::blue, true});
       }
       return leaves;
     },
     MatrixIdentity},
    // A mirrored cover turns its outer faces clockwise: culling drops them and shows its inside.
    {"InsideAMirroredSphere",
     [] {
       return std::vector<Leaf>{
           {new GlutSphere(true, 1.5, 15, 15),
            {0.0, 0.0, 0.0},
            namedColors::red,
            false,
            {-1.0, 1.0, 1.0}},
           {new GlutSphere(true, 0.5, 15, 15), {0.3, 0.0, 0.0}, namedColors::blue, false}};
     },
     kTurned},
    // The near plane cuts the cover open, so the sphere inside shows.
    {"InsideASphereCutByTheNearPlane",
     [] {
       return std::vector<Leaf>{
           {new GlutSphere(true, 1.8, 15, 15), {0.0, 0.0, 9.0}, namedColors::red, false},
           {new GlutSphere(true, 0.5, 15, 15), {0.0, 0.0, 9.0}, namedColors::blue, false}};
     },
     MatrixIdentity},
};

// The leaves joined by unions, right-nested, so the tree draws them in order.
ReferenceCountPtr<CsgNode> treeOf(const std::vector<Leaf>& leaves) {
  std::vector<ReferenceCountPtr<VekShape>> shapes;
  for (const Leaf& leaf : leaves) {
    leaf.shape->setTransformation(matrixScale(leaf.scale) * matrixTranslate(leaf.at));
    leaf.shape->setColor(leaf.color);
    shapes.emplace_back(leaf.shape);
  }
  ReferenceCountPtr<CsgNode> tree;
  ReferenceCountPtr<VekShape> right = shapes.back();
  for (std::size_t i = shapes.size() - 1; i-- > 0;) {
    tree = ReferenceCountPtr<CsgNode>(new CsgNode);
    tree->setLeft(shapes[i]);
    tree->setRight(right);
    right = ReferenceCountPtr<VekShape>(tree);
  }
  return tree;
}

class CsgHiddenPrimitivesGLTest : public ::testing::TestWithParam<Case> {};

// What the frame holds after draw, from a clean frame in the case's view: back faces culled,
// the depth test LESS, flat colours (no lighting), white as the colour at the start.
void drawFrame(const Matrix& view, const std::function<void()>& draw,
               std::vector<unsigned char>& rgb, std::vector<float>& depth) {
  pixelexpect::resetState();
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  view.glMultMatrix();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  draw();
  rgb = gltest::readRGB(0, 0, kSize, kSize);
  depth = gltest::readDepth(0, 0, kSize, kSize);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(CsgHiddenPrimitivesGLTest, LeavesOutOnlyWhatCannotShow) {
  const Case& c = GetParam();
  const std::vector<Leaf> leaves = c.leaves();
  const ReferenceCountPtr<CsgNode> tree = treeOf(leaves);

  std::vector<unsigned char> everyRgb, previewRgb;
  std::vector<float> everyDepth, previewDepth;
  drawFrame(
      c.view, [&] { tree->draw(); }, everyRgb, everyDepth);
  std::vector<PreviewPrimitive> primitives;
  drawFrame(
      c.view,
      [&] {
        primitives = previewPrimitives(*tree);
        CsgOptions options;
        CsgStatistics statistics;
        displayPreview(*tree, options, statistics);
      },
      previewRgb, previewDepth);

  ASSERT_EQ(primitives.size(), leaves.size());
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    EXPECT_EQ(primitives[i].shape, leaves[i].shape) << "primitive " << i;
    EXPECT_EQ(primitives[i].hidden, leaves[i].hidden) << "primitive " << i;
  }
  EXPECT_TRUE(
      pixelexpect::rgbMatches(previewRgb, everyRgb, kSize, kSize, std::string(c.name) + " colour"));
  EXPECT_TRUE(pixelexpect::depthMatches(previewDepth, everyDepth, kSize, kSize, 0.0,
                                        std::string(c.name) + " depth"));
}

INSTANTIATE_TEST_SUITE_P(Covers, CsgHiddenPrimitivesGLTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           return std::string(row.param.name);
                         });

// A state in which hidden fragments could still leave a trace keeps every primitive.
TEST(CsgHiddenPrimitivesStateGLTest, OnlyPlainDepthPassesLeaveOut) {
  const std::vector<Leaf> leaves = kCases[1].leaves();
  const ReferenceCountPtr<CsgNode> tree = treeOf(leaves);
  const std::vector<std::function<void()>> states = {
      [] { glDepthFunc(GL_ALWAYS); },
      [] { glDepthMask(GL_FALSE); },
      [] { glEnable(GL_STENCIL_TEST); },
      [] { glDisable(GL_DEPTH_TEST); },
      [] { glEnable(GL_CLIP_PLANE0); },
      [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
      [] { glEnable(GL_ALPHA_TEST); },
      [] { glEnable(GL_POLYGON_OFFSET_FILL); },
      [] { glCullFace(GL_FRONT); },
      [] { glFrontFace(GL_CW); },
      [] { glDepthRange(1.0, 0.0); },
      [] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glTranslated(0.0, 0.0, -8.0);
      }};
  for (std::size_t s = 0; s <= states.size(); ++s) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    pixelexpect::resetState();
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    kTurned.glMultMatrix();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The last round changes nothing: the plain state leaves the cylinder out.
    if (s < states.size()) states[s]();
    EXPECT_EQ(previewPrimitives(*tree)[1].hidden, s == states.size()) << "state " << s;
    glPopAttrib();
  }
  pixelexpect::resetState();
}

}  // namespace
