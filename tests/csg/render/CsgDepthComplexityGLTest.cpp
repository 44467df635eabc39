// Depth complexity: the stencil count of a shape's fragments, its histogram, the estimate the
// subtraction sequences take, and the display that paints the counts.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "csg/render/CsgDepthComplexity.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/framebuffer/FillViewport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

using csgview::kSize;

// The z = 0 placement leaves x, y and radius to decide which spheres cover each other in the view.
ReferenceCountPtr<VekShape> sphereAt(double x, double y, double radius) {
  ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, radius, 24, 24));
  sphere->setTransformation(matrixTranslate(Vector(x, y, 0.0)));
  return sphere;
}

// The view is set up again before each test, because the tests change culling, the viewport and
// the clear colour and do not put them back.
class CsgDepthComplexityGLTest : public ::testing::Test {
 protected:
  void SetUp() override { csgview::setUpView(); }
};

// A line of sight through a closed sphere crosses one front and one back face, so culling leaves a
// count of 1 and drawing both sides gives 2.
TEST_F(CsgDepthComplexityGLTest, SphereCountsOneLayerWithCullingAndTwoWithout) {
  GlutSphere sphere(true, 1.0, 24, 24);
  glEnable(GL_CULL_FACE);
  EXPECT_EQ(maxDepthComplexity(sphere), 1);
  const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
  // The count stays in the stencil buffer after the call: 1 near the centre, 0 at (1.8, 1.8),
  // which is about 2.5 from the centre and so outside the radius of 1.
  EXPECT_EQ(stencil[csgview::pixelAt(0.1, 0.1)], 1);
  EXPECT_EQ(stencil[csgview::pixelAt(1.8, 1.8)], 0);

  glDisable(GL_CULL_FACE);
  EXPECT_EQ(maxDepthComplexity(sphere), 2);

  // Counting leaves depth and colour alone.
  const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
  // 1 is the far end of the depth range, so a sphere written to the depth buffer would leave
  // smaller values.
  for (float d : depth) ASSERT_EQ(d, 1.0f);
}

TEST_F(CsgDepthComplexityGLTest, EstimateHalvesTheCountWithoutCulling) {
  // The first two spheres overlap, their centres 0.5 apart. The third lies about 2.1 from the
  // first and 2.5 from the second, more than the radii add up to, so it never adds a layer to
  // theirs.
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
  // Without culling, the call above halved two faces to 1; with it, the single front layer is
  // taken as counted.
  options.cullFaces = true;
  EXPECT_EQ(estimateDepthComplexity(items, {2}, options), 1u);
  EXPECT_EQ(estimateDepthComplexity(items, {}, options), 0u);
}

TEST_F(CsgDepthComplexityGLTest, NothingOnScreenHasDepthComplexityZero) {
  GlutSphere far(true, 0.5, 12, 12);
  // The sphere spans x from 4.5 to 5.5, beside the view, so no fragment reaches the stencil
  // buffer.
  far.setTransformation(matrixTranslate(Vector(5.0, 0.0, 0.0)));
  EXPECT_EQ(maxDepthComplexity(far), 0);
  CsgStencilHistogram histogram;
  EXPECT_EQ(stencilHistogram(histogram), static_cast<std::size_t>(kSize * kSize));
  // Uncovered pixels are counted too, in bin 0.
  EXPECT_EQ(histogram[0], static_cast<std::uint32_t>(kSize * kSize));

  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Reading the cleared buffer back, rather than computing its bytes, keeps the rounding of the
  // clear colour out of the comparison.
  const std::vector<unsigned char> before = gltest::readRGB(0, 0, kSize, kSize);
  EXPECT_EQ(drawDepthComplexity(far), 0u);
  EXPECT_TRUE(pixelexpect::rgbMatches(gltest::readRGB(0, 0, kSize, kSize), before, kSize, kSize));
}

TEST_F(CsgDepthComplexityGLTest, CountsSaturateInTheLastBin) {
  // 300 layers exceed what 8 stencil bits hold: the count must stop at 255, where a wrapping one
  // would show 300 - 256 = 44.
  csgview::StepSquares squares(300, 0.0);
  EXPECT_EQ(maxDepthComplexity(squares), 255);
  CsgStencilHistogram histogram;
  stencilHistogram(histogram);
  EXPECT_EQ(histogram[255], static_cast<std::uint32_t>(kSize * kSize));
}

TEST_F(CsgDepthComplexityGLTest, ZeroAreaViewportReadsNothing) {
  GlutSphere sphere(true, 1.0, 12, 12);
  glViewport(0, 0, 0, 0);
  CsgStencilHistogram histogram;
  // Filling with a value other than 0 shows that the call clears the bins even when it has no
  // pixels to read.
  histogram.fill(7);
  EXPECT_EQ(stencilHistogram(histogram), 0u);
  EXPECT_EQ(histogram[0], 0u);
  EXPECT_EQ(histogram[7], 0u);
  EXPECT_EQ(maxDepthComplexity(sphere), 0);
}
// Expects a channel from 0 to 1 and rounds to the nearest byte, so 0.2 becomes 51.
unsigned char toByte(double channel) {
  return static_cast<unsigned char>(std::lround(channel * 255.0));
}

// Column bands of 2 pixels hold 0, 1, 2, ... 20 squares: counts 1 to 14 take their own
// colours, 15 and more the fifteenth, and uncovered pixels keep the background.
TEST_F(CsgDepthComplexityGLTest, DisplayPaintsEachCountInItsColour) {
  const VekColor background(0.2, 0.4, 0.6, 1.0);
  background.glClearColor();
  glClear(GL_COLOR_BUFFER_BIT);
  csgview::StepSquares squares(20, 0.125);
  EXPECT_EQ(drawDepthComplexity(squares), 20u);

  std::vector<unsigned char> expected(kSize * kSize * 3);
  // The expected count depends on the column alone, so the order in which rows are read back does
  // not matter.
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      // Integer division gives the band: columns 4 and 5 expect 2 squares, and from column 40 on
      // all 20 overlap.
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
