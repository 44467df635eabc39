// Stencil parity: whether the stored surface lies inside a shape, the coincidence margin,
// clipping by parity, its batches, and the product items' faces the passes draw.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csg/render/CsgParity.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

using csgview::kSize;

ReferenceCountPtr<VekShape> sphereAt(double x, double y, double radius) {
  ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, radius, 24, 24));
  sphere->setTransformation(matrixTranslate(Vector(x, y, 0.0)));
  return sphere;
}

class CsgParityGLTest : public ::testing::Test {
 protected:
  void SetUp() override { csgview::setUpView(); }
};

// A stored surface at z = 0 (the plane through the sphere's centre) lies inside the sphere
// on its disc and outside elsewhere.
TEST_F(CsgParityGLTest, ParityMarksTheStoredSurfaceInsideAShape) {
  GlutSphere sphere(true, 1.0, 24, 24);
  glEnable(GL_CULL_FACE);  // parity counts both faces whatever the caller's culling
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  fillViewportAtDepth(0.5);
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);

  struct Case {
    unsigned int bit;
    unsigned char value;
  };
  for (const Case& c : {Case{0, 1}, Case{3, 8}, Case{7, 128}, Case{40, 0}}) {
    SCOPED_TRACE("bit " + std::to_string(c.bit));
    glClear(GL_STENCIL_BUFFER_BIT);
    std::uint32_t mask = 0;
    expectInside(sphere, c.bit, mask, GL_LESS);
    EXPECT_EQ(mask, c.bit < 32 ? 1u << c.bit : 0u);
    const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
    EXPECT_EQ(stencil[csgview::pixelAt(0.2, -0.3)], c.value);
    EXPECT_EQ(stencil[csgview::pixelAt(1.5, 1.5)], 0);
    expectOutside(sphere, c.bit, mask, GL_LESS);
    EXPECT_EQ(mask, 0u);
    // Toggled twice: back to 0 everywhere.
    for (unsigned char s : gltest::readStencil(0, 0, kSize, kSize)) ASSERT_EQ(s, 0);
  }
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(
      pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), depth, kSize, kSize, 0.0));

  // A surface behind the whole sphere is outside: both its faces flip the bit back.
  glClearDepth(0.9);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glClearDepth(1.0);
  toggleParity(sphere, 0, GL_LESS);
  for (unsigned char s : gltest::readStencil(0, 0, kSize, kSize)) ASSERT_EQ(s, 0);
}

// A full-viewport square at a window depth, facing the viewer.
class DepthSquare : public VekShape {
 public:
  explicit DepthSquare(double depth) : VekShape(true), depth_(depth) {}
  void draw() override { fillViewportAtDepth(depth_); }

 private:
  double depth_;
};

// A face within the coincidence margin of the stored depth counts as at it, on either side:
// in front under GL_LEQUAL, not behind under GL_GREATER. One further away does not. The
// stored surface and the squares come from different draws, as coincident faces do.
TEST_F(CsgParityGLTest, ParityTakesFacesWithinTheMarginAsAtTheStoredDepth) {
  const double step = 1.0 / ((1 << 24) - 1);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const struct {
    double steps;
    GLenum depthFunc;
    unsigned char flipped;
  } cases[] = {{0, GL_LEQUAL, 1},   {2, GL_LEQUAL, 1},  {-2, GL_LEQUAL, 1}, {40, GL_LEQUAL, 0},
               {-40, GL_LEQUAL, 1}, {2, GL_GREATER, 0}, {40, GL_GREATER, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.steps << " steps, function " << c.depthFunc);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthFunc(GL_ALWAYS);
    fillViewportAtDepth(0.5);
    glDepthFunc(GL_LESS);
    DepthSquare square(0.5 + c.steps * step);
    toggleParity(square, 0, c.depthFunc);
    const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
    EXPECT_EQ(stencil[csgview::pixelAt(0.3, -0.7)], c.flipped);
    EXPECT_EQ(stencil[csgview::pixelAt(-1.9, 1.9)], c.flipped);
  }
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(CsgParityGLTest, ClipSendsPixelsOfTheWrongParityToTheFarPlane) {
  GlutSphere sphere(true, 1.0, 24, 24);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  fillViewportAtDepth(0.5);
  const std::vector<float> plane = gltest::readDepth(0, 0, kSize, kSize);
  toggleParity(sphere, 2, GL_LESS);

  // A mask that every pixel matches (bit 4 is 0 everywhere) changes no depth.
  clipToParity(0, 0x10);
  EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, kSize, kSize), plane, kSize, kSize,
                                        0.0, "unchanged"));

  // Expecting inside: only the disc keeps its depth.
  clipToParity(0x4, 0x4);
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  EXPECT_EQ(depth[csgview::pixelAt(0.2, 0.2)], plane[csgview::pixelAt(0.2, 0.2)]);
  EXPECT_EQ(depth[csgview::pixelAt(1.5, -1.5)], 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  GLint stencilWriteMask = 0;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilWriteMask);
  EXPECT_EQ(stencilWriteMask & 0xFF, 0xFF);
}

// Clip quads over disjoint rectangles, drawn inside a run of parity passes (whose pull
// toward the viewer must not reach them): a pixel of the wrong parity gets exactly the far
// plane, every stencil bit of the rectangles goes back to 0, and pixels outside them keep
// their depth and stencil.
TEST_F(CsgParityGLTest, RectangleClipsResetTheirStencilAndLeaveTheRestAlone) {
  GlutSphere sphere(true, 1.0, 24, 24);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  fillViewportAtDepth(0.5);
  const std::vector<float> plane = gltest::readDepth(0, 0, kSize, kSize);
  constexpr int kHalf = kSize / 2;
  const std::vector<CsgWindowRect> rects = {{0, 0, kHalf, kSize}, {kHalf, 0, kHalf / 2, kHalf}};
  {
    CsgParityPasses passes(GL_LESS);
    passes.toggle(sphere, 2);
    passes.toggle(sphere, 5);
    clipRectsToParity(0x24, rects);
  }
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
  const struct {
    double x, y;
    bool inRects, inSphere;
  } cases[] = {{-0.5, 0.2, true, true},
               {-1.5, -1.5, true, false},
               {0.3, -0.3, true, true},
               {0.5, 0.5, false, true},
               {1.5, 1.5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    const std::size_t p = csgview::pixelAt(c.x, c.y);
    EXPECT_EQ(stencil[p], c.inRects || !c.inSphere ? 0 : 0x24);
    EXPECT_EQ(depth[p], c.inRects && !c.inSphere ? 1.0f : plane[p]);
  }
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

// Each batch ends with one clip and one stencil clear: ceil(tested / batch) of them.
TEST_F(CsgParityGLTest, ParityBatchesClearOncePerBatch) {
  std::vector<CsgProductItem> items;
  for (int i = 0; i < 5; ++i) items.emplace_back(sphereAt(-1.5 + 0.7 * i, 0, 0.3), i % 2 == 0);
  struct Case {
    std::size_t count;
    std::size_t skip;
    unsigned int batch;
    unsigned int clears;
  };
  const Case cases[] = {{5, 5, 2, 3},
                        {5, 5, 5, 1},
                        {5, 5, 8, 1},
                        {5, 5, 1, 5},
                        // With no stencil bits the one batch ends after the last item.
                        {5, 5, 0, 1},
                        {5, 0, 0, 1},
                        // The skipped item uses no bit: 4 tested in batches of 2.
                        {5, 1, 2, 2},
                        {5, 4, 2, 2},
                        // A product of one item tested against the others tests nothing.
                        {1, 0, 8, 0},
                        {0, 0, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count) + " skip " + std::to_string(c.skip) +
                 " batch " + std::to_string(c.batch));
    const std::vector<CsgProductItem> some(items.begin(), items.begin() + c.count);
    CsgStatistics statistics;
    clipProductByParity(some, c.skip, c.batch, GL_LESS, ~0u, statistics);
    EXPECT_EQ(statistics.stencilClears.value, c.clears);
    EXPECT_TRUE(statistics.stencilClears.active);
    for (unsigned char s : gltest::readStencil(0, 0, kSize, kSize)) ASSERT_EQ(s, 0);
  }
}

// The view maps eye z = 1 (the sphere's front at its centre) to depth 0.45 and z = -1 to 0.55.
TEST_F(CsgParityGLTest, ItemsDrawOnlyTheirFrontOrBackFaces) {
  const CsgProductItem item(sphereAt(0, 0, 1), false);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  item.drawFront();
  EXPECT_NEAR(gltest::readDepth(0, 0, kSize, kSize)[csgview::pixelAt(0.01, 0.01)], 0.45, 0.001);
  glClear(GL_DEPTH_BUFFER_BIT);
  item.drawBack();
  EXPECT_NEAR(gltest::readDepth(0, 0, kSize, kSize)[csgview::pixelAt(0.01, 0.01)], 0.55, 0.001);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint culled = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &culled);
  EXPECT_EQ(culled, GL_BACK);

  glClear(GL_DEPTH_BUFFER_BIT);
  CsgProductItem().drawFront();  // no primitive: nothing drawn
  for (float d : gltest::readDepth(0, 0, kSize, kSize)) ASSERT_EQ(d, 1.0f);
}

}  // namespace
