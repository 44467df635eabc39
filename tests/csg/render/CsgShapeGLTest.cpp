// The CSG shape object drawing: nothing before a selection, the wire form, the modes, the
// "Layer" mode's surfaces, bounding boxes and the statistics frames.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csg/render/CsgShape.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/color/VekColorTable.h"

namespace {

using csgview::kSize;

// A (red) and B (blue) overlap in the middle of the view; A is drawn first.
const char* const kModel =
    "A = sphere red scale 0.8 0.8 0.8 translate -0.4 0 0\n"
    "B = sphere blue scale 0.8 0.8 0.8 translate 0.4 0 0\n"
    "Tree = (A+B)\n"
    "Tree = (A-B)\n";

std::vector<unsigned char> image() {
  return gltest::readRGB(0, 0, kSize, kSize);
}

const unsigned char* pixel(const std::vector<unsigned char>& rgb, double x, double y) {
  return &rgb[csgview::pixelAt(x, y) * 3];
}

bool isColour(const unsigned char* p, int r, int g, int b) {
  return p[0] == r && p[1] == g && p[2] == b;
}

class CsgShapeGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    csgview::setUpView();
    std::istringstream in(kModel);
    std::ostringstream out, err;
    ASSERT_TRUE(shape_.read(in, out, err)) << err.str();
  }

  void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

  // What the shape's selection looks like drawn directly, filled or as lines, culled as the
  // shape culls.
  std::vector<unsigned char> drawnDirectly(bool lines) {
    clear();
    glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL);
    shape_.current()->draw();
    glPopAttrib();
    std::vector<unsigned char> rgb = image();
    clear();
    return rgb;
  }

  CsgShape shape_;
};

TEST_F(CsgShapeGLTest, DrawBeforeSelectChangesNothing) {
  glDisable(GL_CULL_FACE);  // the option says cull; without a selection it must not matter
  shape_.mode = csgModeGoldfeather;
  const std::vector<unsigned char> before = image();
  shape_.draw();
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(pixelexpect::rgbMatches(image(), before, kSize, kSize));
  EXPECT_EQ(shape_.statistics.drawTime.count, 0);
}

// Not solid: every mode draws the selection's lines, and so does the "Wireframe" mode.
TEST_F(CsgShapeGLTest, WireFormWhenNotSolid) {
  ASSERT_TRUE(shape_.select(1));
  const std::vector<unsigned char> lines = drawnDirectly(true);
  shape_.setSolid(false);
  for (int mode = 0; mode < csgModeCount; ++mode) {
    SCOPED_TRACE(csgModeNames[mode]);
    clear();
    shape_.mode = mode;
    shape_.draw();
    EXPECT_TRUE(pixelexpect::rgbMatches(image(), lines, kSize, kSize, csgModeNames[mode]));
  }
  shape_.setSolid(true);
  shape_.mode = csgModeWireframe;
  clear();
  shape_.draw();
  EXPECT_TRUE(pixelexpect::rgbMatches(image(), lines, kSize, kSize, "solidWireframe"));
  GLint polygonMode[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  EXPECT_EQ(polygonMode[0], GL_FILL);
}

TEST_F(CsgShapeGLTest, ModesOutsideTheTableDrawLikePreview) {
  ASSERT_TRUE(shape_.select(0));
  const std::vector<unsigned char> filled = drawnDirectly(false);
  for (int mode : {0, -1, 8, 100}) {
    SCOPED_TRACE(mode);
    clear();
    shape_.mode = mode;
    shape_.draw();
    EXPECT_TRUE(pixelexpect::rgbMatches(image(), filled, kSize, kSize));
  }
  // Preview counts frames without marking any statistic active.
  EXPECT_EQ(shape_.statistics.subtractions.count, 4);
  EXPECT_FALSE(shape_.statistics.drawTime.active);
}

// In the overlap, A's front face is drawn first and B's second; with culling only front
// faces count.
TEST_F(CsgShapeGLTest, LayerModeShowsOneSurfacePerPixel) {
  ASSERT_TRUE(shape_.select(0));
  shape_.mode = csgModeLayer;
  struct Case {
    int layer;
    int r, g, b;  // colour in the overlap
  };
  for (const Case& c : {Case{0, 255, 0, 0}, Case{1, 0, 0, 255}, Case{2, 0, 0, 0}}) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    clear();
    shape_.options.layer = c.layer;
    shape_.draw();
    const std::vector<unsigned char> rgb = image();
    const unsigned char* overlap = pixel(rgb, 0, 0);
    EXPECT_TRUE(isColour(overlap, c.r, c.g, c.b))
        << int(overlap[0]) << " " << int(overlap[1]) << " " << int(overlap[2]);
    // Where only A is, it is layer 0.
    EXPECT_TRUE(isColour(pixel(rgb, -0.9, 0), c.layer == 0 ? 255 : 0, 0, 0));
  }
  // The layer pass's depth and stencil state goes back with its enables.
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  GLint depthFunc = 0, stencilFunc = 0, stencilPass = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_STENCIL_FUNC, &stencilFunc);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &stencilPass);
  EXPECT_EQ(depthFunc, GL_LESS);
  EXPECT_EQ(stencilFunc, GL_ALWAYS);
  EXPECT_EQ(stencilPass, GL_KEEP);
}

TEST_F(CsgShapeGLTest, DepthComplexityModeCountsTheStatistic) {
  ASSERT_TRUE(shape_.select(0));
  shape_.mode = csgModeDepthComplexity;
  shape_.draw();
  EXPECT_TRUE(shape_.statistics.depthComplexity.active);
  EXPECT_EQ(shape_.statistics.depthComplexity.last, 2);
  const std::vector<unsigned char> rgb = image();
  EXPECT_TRUE(isColour(pixel(rgb, 0, 0), 0, 255, 0));     // 2: green
  EXPECT_TRUE(isColour(pixel(rgb, -0.9, 0), 255, 0, 0));  // 1: red
  clear();
  shape_.options.cullFaces = false;
  shape_.draw();
  EXPECT_EQ(shape_.statistics.depthComplexity.last, 4);
  EXPECT_EQ(shape_.statistics.depthComplexity.count, 2);
}

// Each of the Goldfeather modes hands the products to its renderer, which marks its own
// statistics.
TEST_F(CsgShapeGLTest, RendererModesCountTheirStatistics) {
  ASSERT_TRUE(shape_.select(1));
  struct Case {
    int mode;
    bool front;  // frontDepthComplexity, Layered and Improved only
    bool kBits;  // stencilKBits, Improved only
  };
  for (const Case& c :
       {Case{csgModeGoldfeather, false, false}, Case{csgModeLayeredGoldfeather, true, false},
        Case{csgModeImprovedLayeredGoldfeather, true, true}}) {
    SCOPED_TRACE(csgModeNames[c.mode]);
    ASSERT_TRUE(shape_.select(1));
    clear();
    shape_.mode = c.mode;
    shape_.draw();
    EXPECT_TRUE(shape_.statistics.drawTime.active);
    EXPECT_TRUE(shape_.statistics.stencilClears.active);
    EXPECT_EQ(shape_.statistics.frontDepthComplexity.active, c.front);
    EXPECT_EQ(shape_.statistics.stencilKBits.active, c.kBits);
    EXPECT_EQ(shape_.statistics.drawTime.count, 1);
    // A minus B: A's part outside B shows, the overlap does not.
    const std::vector<float> depth = gltest::readDepth(0, 0, kSize, kSize);
    EXPECT_LT(depth[csgview::pixelAt(-0.9, 0)], 1.0f);
    EXPECT_EQ(depth[csgview::pixelAt(0.9, 0)], 1.0f);
  }
}

TEST_F(CsgShapeGLTest, BoundingBoxesAreGreyWireCubes) {
  ASSERT_TRUE(shape_.select(0));
  const int grey = static_cast<int>(namedColors::grey70.red() * 255.0 + 0.5);
  auto greyPixels = [&] {
    const std::vector<unsigned char> rgb = image();
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) count += isColour(&rgb[i], grey, grey, grey);
    return count;
  };
  shape_.draw();
  EXPECT_EQ(greyPixels(), 0);
  shape_.options.boundingBoxes = true;
  clear();
  shape_.draw();
  // The boxes of A and B reach x = -1.2 and 1.2; nothing of the spheres is there.
  const std::vector<unsigned char> rgb = image();
  EXPECT_GT(greyPixels(), 0);
  EXPECT_TRUE(isColour(pixel(rgb, -1.19, 0.5), grey, grey, grey));
  EXPECT_TRUE(isColour(pixel(rgb, 1.19, -0.5), grey, grey, grey));
}

}  // namespace
