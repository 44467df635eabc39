// The shared stencil passes: depth complexity and its histogram, parity and clipping,
// parity batches, the matrix-stack workaround and the depth-complexity display.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgParity.h"
#include "csg/render/CsgRenderFrame.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/color/VekColorTable.h"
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

class CsgStencilGLTest : public ::testing::Test {
 protected:
  void SetUp() override { csgview::setUpView(); }
};

TEST_F(CsgStencilGLTest, SphereCountsOneLayerWithCullingAndTwoWithout) {
  GlutSphere sphere(true, 1.0, 24, 24);
  glEnable(GL_CULL_FACE);
  EXPECT_EQ(maxDepthComplexity(sphere), 1);
  const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
  EXPECT_EQ(stencil[csgview::pixelAt(0.1, 0.1)], 1);
  EXPECT_EQ(stencil[csgview::pixelAt(1.8, 1.8)], 0);

  glDisable(GL_CULL_FACE);
  EXPECT_EQ(maxDepthComplexity(sphere), 2);

  // Counting leaves depth and colour alone.
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  for (float d : depth) ASSERT_EQ(d, 1.0f);
}

TEST_F(CsgStencilGLTest, EstimateHalvesTheCountWithoutCulling) {
  const std::vector<CsgProductItem> items = {CsgProductItem(sphereAt(0, 0, 1), true),
                                             CsgProductItem(sphereAt(0.5, 0, 1), false),
                                             CsgProductItem(sphereAt(-1.5, 1.5, 0.2), false)};
  CsgOptions options;
  options.cullFaces = true;
  EXPECT_EQ(estimateDepthComplexity(items, {0, 1, 2}, options), 2u);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));  // left in force
  options.cullFaces = false;
  EXPECT_EQ(estimateDepthComplexity(items, {0, 1, 2}, options), 2u);  // 4 faces, halved
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

  // Picked by indices: only the two that do not overlap, and an index past the end.
  EXPECT_EQ(estimateDepthComplexity(items, {0, 2, 7}, options), 1u);
  options.cullFaces = true;
  EXPECT_EQ(estimateDepthComplexity(items, {2}, options), 1u);
  EXPECT_EQ(estimateDepthComplexity(items, {}, options), 0u);
}

TEST_F(CsgStencilGLTest, SeveralGroupsEstimateAsEachAlone) {
  // Two clusters of spheres, lower left and upper right; the groups on each cluster overlap,
  // so a group's count must not be cleared or added to by another's before it is read.
  const std::vector<CsgProductItem> items = {
      CsgProductItem(sphereAt(-1, -1, 0.6), false), CsgProductItem(sphereAt(-0.7, -1, 0.6), false),
      CsgProductItem(sphereAt(1, 1, 0.5), false), CsgProductItem(sphereAt(-1, -1, 0.3), false),
      CsgProductItem(sphereAt(1, 1, 0.3), false)};
  CsgOptions options;
  options.cullFaces = true;
  EXPECT_EQ(estimateDepthComplexities(items, {{0, 1}, {2}, {0, 1, 3}, {2, 4}, {}}, options),
            (std::vector<unsigned int>{2, 1, 3, 2, 0}));
  EXPECT_EQ(estimateDepthComplexities(items, {{2, 4}, {0, 1, 3}, {2}, {0, 1}}, options),
            (std::vector<unsigned int>{2, 3, 1, 2}));
}

TEST_F(CsgStencilGLTest, NothingOnScreenHasDepthComplexityZero) {
  GlutSphere far(true, 0.5, 12, 12);
  far.setTransformation(matrixTranslate(Vector(5.0, 0.0, 0.0)));
  EXPECT_EQ(maxDepthComplexity(far), 0);
  CsgStencilHistogram histogram;
  EXPECT_EQ(stencilHistogram(histogram), static_cast<std::size_t>(kSize * kSize));
  EXPECT_EQ(histogram[0], static_cast<std::uint32_t>(kSize * kSize));

  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const std::vector<unsigned char> before = gltest::readRGB(0, 0, kSize, kSize);
  EXPECT_EQ(drawDepthComplexity(far), 0u);
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), before, kSize, kSize));
}

TEST_F(CsgStencilGLTest, CountsSaturateInTheLastBin) {
  csgview::StepSquares squares(300, 0.0);
  EXPECT_EQ(maxDepthComplexity(squares), 255);
  CsgStencilHistogram histogram;
  stencilHistogram(histogram);
  EXPECT_EQ(histogram[255], static_cast<std::uint32_t>(kSize * kSize));
}

TEST_F(CsgStencilGLTest, ZeroAreaViewportReadsNothing) {
  GlutSphere sphere(true, 1.0, 12, 12);
  glViewport(0, 0, 0, 0);
  CsgStencilHistogram histogram;
  histogram.fill(7);
  EXPECT_EQ(stencilHistogram(histogram), 0u);
  EXPECT_EQ(histogram[0], 0u);
  EXPECT_EQ(histogram[7], 0u);
  EXPECT_EQ(maxDepthComplexity(sphere), 0);
}

// A stored surface at z = 0 (the plane through the sphere's centre) lies inside the sphere
// on its disc and outside elsewhere.
TEST_F(CsgStencilGLTest, ParityMarksTheStoredSurfaceInsideAShape) {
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
TEST_F(CsgStencilGLTest, ParityTakesFacesWithinTheMarginAsAtTheStoredDepth) {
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

TEST_F(CsgStencilGLTest, ClipSendsPixelsOfTheWrongParityToTheFarPlane) {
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

// Each batch ends with one clip and one stencil clear: ceil(tested / batch) of them.
TEST_F(CsgStencilGLTest, ParityBatchesClearOncePerBatch) {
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
TEST_F(CsgStencilGLTest, ItemsDrawOnlyTheirFrontOrBackFaces) {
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

TEST_F(CsgStencilGLTest, TouchMatrixStacksLeavesTheMatrices) {
  glMatrixMode(GL_MODELVIEW);
  glTranslated(0.25, -0.5, 1.0);
  GLdouble modelview[16], projection[16], after[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glMatrixMode(GL_PROJECTION);
  touchMatrixStacks();
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelview[i]);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);
}

unsigned char toByte(double channel) {
  return static_cast<unsigned char>(std::lround(channel * 255.0));
}

// Column bands of 2 pixels hold 0, 1, 2, ... 20 squares: counts 1 to 14 take their own
// colours, 15 and more the fifteenth, and uncovered pixels keep the background.
TEST_F(CsgStencilGLTest, DisplayPaintsEachCountInItsColour) {
  const VekColor background(0.2, 0.4, 0.6, 1.0);
  background.glClearColor();
  glClear(GL_COLOR_BUFFER_BIT);
  csgview::StepSquares squares(20, 0.125);
  EXPECT_EQ(drawDepthComplexity(squares), 20u);

  std::vector<unsigned char> expected(kSize * kSize * 3);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      const int count = std::min(column / 2, 20);
      const VekColor& colour = count == 0 ? background : depthComplexityColor(count);
      unsigned char* p = &expected[(row * kSize + column) * 3];
      p[0] = toByte(colour.red());
      p[1] = toByte(colour.green());
      p[2] = toByte(colour.blue());
    }
  }
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), expected, kSize, kSize));

  // The display keeps the counts in the stencil buffer and restores the tests it set.
  EXPECT_EQ(gltest::readStencil(0, 0, kSize, kSize)[csgview::pixelAt(1.9, 0)], 20);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

}  // namespace
