// Every CSG algorithm in every depth-store mode against the CPU reference: for each fixture
// model the depth buffer a renderer leaves must be the reference's depth image of the tree,
// and the colour buffer the reference's visible primitives, pixel by pixel, outside a band
// along silhouettes and depth jumps.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "csg/render/CsgOptions.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgShape.h"
#include "csg/render/CsgZBufferStore.h"
#include "csg/verify/CsgReference.h"
#include "tests/csg/render/CsgColourExpect.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgFrame.h"
#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

using csgfixtures::Case;
using csgfixtures::Fixture;
using csgfixtures::kCases;
using csgfixtures::kFixtures;
using csgfixtures::Renderer;

// The depth buffer after the algorithms holds saved and merged depth: memory mode draws
// unsigned ints back, copy mode passes values through llvmpipe's float path, and the result
// of the first products goes through one such round trip per later merge. On faces at a
// shallow angle every algorithm stayed within 1.1e-7 (two steps of the 24-bit buffer) of the
// reference in both modes; steep faces get csgdepth::kSnap of their per-pixel step on top.
constexpr double kTolerance = 2e-6;
// As in the plain drawing test: larger steps between neighbours are depth jumps.
constexpr double kJump = 0.02;
// Every fixture covers far more than this outside its band, even in copy mode's half view.
constexpr std::size_t kMinCovered = 400;

// The standard view of the given size, or, for a fixture seen face-on, the model's +z faces
// facing the viewer, its x and y axes along the pixel grid's.
CsgView fixtureView(bool faceOn, int width = 96, int height = 96) {
  CsgView view = csgdepth::standardView(width, height);
  if (faceOn) view.modelView = matrixTranslate(Vector(0.0, 0.0, -5.0));
  return view;
}

// The reference image of a fixture's tree in its view of the given size.
const CsgReferenceImage& referenceImage(const Fixture& fixture, const CsgModel& model, int width,
                                        int height = 96) {
  static std::map<std::tuple<std::string, int, int>, CsgReferenceImage> cache;
  const auto key = std::make_tuple(std::string(fixture.name), width, height);
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  const CsgReference reference(model.trees.front());
  EXPECT_TRUE(reference.valid()) << reference.error();
  return cache[key] = reference.render(fixtureView(fixture.faceOn, width, height));
}

// Reads the model text into the shape and selects its first tree.
void load(CsgShape& shape, const char* model) {
  std::istringstream text(model);
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(text, out, err)) << err.str();
  ASSERT_TRUE(shape.select(0));
}

// csgframe::drawFrame in the standard view of the given size, or the face-on view.
int drawFrame(const CsgShape& shape, Renderer render, const CsgOptions& options, int size = 96,
              bool faceOn = false) {
  return csgframe::drawFrame(shape.products(), render, options, fixtureView(faceOn, size, size));
}

// drawFrame, then the depth of the image.
std::vector<float> renderDepth(const CsgShape& shape, Renderer renderer, const CsgOptions& options,
                               bool faceOn = false) {
  const int width = drawFrame(shape, renderer, options, 96, faceOn);
  return gltest::readDepth(0, 0, width, csgdepth::standardView().height);
}

class CsgRenderGLTest : public ::testing::TestWithParam<std::tuple<Fixture, Case>> {};

TEST_P(CsgRenderGLTest, DepthMatchesTheReference) {
  const Fixture& fixture = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  CsgShape shape;
  load(shape, fixture.model);
  CsgOptions options = c.options();
  // Copy mode copies for real here, whatever the context's copies are worth: depth is
  // compared with a tolerance that allows for them.
  options.depthCopiesExact = true;
  const std::vector<float> depth = renderDepth(shape, c.render, options, fixture.faceOn);
  const int width =
      c.zBufferCopy ? csgdepth::standardView().width / 2 : csgdepth::standardView().width;
  EXPECT_TRUE(csgdepth::depthMatches(depth, referenceImage(fixture, shape, width), kTolerance,
                                     kJump, kMinCovered));
}

// The size of the colour comparisons' view: beyond 256 pixels, so that depth saved and
// merged back crosses the rasteriser's tiles.
constexpr int kColourSize = 288;

// The colours the renderers leave, with the context's own verdict on depth copies: where
// they are inexact, copy mode must go through memory and shade exactly all the same.
TEST_P(CsgRenderGLTest, ColourMatchesTheReference) {
  const Fixture& fixture = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  ASSERT_GE(gltest::windowSize(), kColourSize);
  // One shape per fixture: the reference image names its primitives, so the renderers
  // must draw those very primitives.
  static std::map<std::string, std::unique_ptr<CsgShape>> shapes;
  std::unique_ptr<CsgShape>& kept = shapes[fixture.name];
  if (!kept) {
    kept = std::make_unique<CsgShape>();
    load(*kept, fixture.model);
    csgcolour::paintDistinct(*kept);
  }
  const CsgShape& shape = *kept;
  CsgOptions options = c.options();
  options.depthCopiesExact = csgframe::contextCopiesDepthExactly();
  const csgcolour::FlatColours flat;
  const int width = drawFrame(shape, c.render, options, kColourSize, fixture.faceOn);
  const std::vector<unsigned char> rgb = gltest::readRGB(0, 0, width, kColourSize);
  EXPECT_TRUE(csgcolour::colourMatches(rgb, referenceImage(fixture, shape, width, kColourSize),
                                       kJump, kMinCovered));
}

// Every renderer in every mode (copy mode both copying and going through memory) leaves all
// GL state as it found it, on a model of several products, so that merges run too. The
// state differs from the defaults wherever the renderers change it.
TEST(CsgRenderStateGLTest, EveryRendererLeavesTheStateAsFound) {
  CsgShape shape;
  load(shape, kFixtures[0].model);
  for (const Case& c : kCases) {
    for (const bool trusted : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (trusted ? "" : ", copies untrusted"));
      pixelexpect::resetState();
      csgdepth::applyView(csgdepth::standardView());
      gltest::setUnusualState();
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      csgdepth::standardView().modelView.glLoadMatrix();
      glRasterPos3d(0.3, -0.2, 0.1);
      glStencilFunc(GL_LEQUAL, 3, 0x3F);
      glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
      glStencilMask(0x1F);
      glScissor(5, 6, 70, 80);
      glColorMask(GL_TRUE, GL_TRUE, GL_FALSE, GL_TRUE);
      glCullFace(GL_FRONT_AND_BACK);
      glCullFace(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 2);
      const gltest::GLStateSnapshot before = gltest::GLStateSnapshot::takeWide();
      CsgOptions options = c.options();
      options.depthCopiesExact = trusted;
      CsgStatistics statistics;
      c.render(shape.products(), options, statistics);
      EXPECT_TRUE(gltest::stateKept(before));
      gltest::clearUnusualState();
    }
  }
  pixelexpect::resetState();
}

// The renderers tell nobody anything themselves: copy mode going through memory writes nothing
// to standard error, however often it is asked for (the program says so to its user).
TEST(CsgRenderQuietGLTest, RenderersWriteNothingToStandardError) {
  CsgShape shape;
  load(shape, kFixtures[0].model);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CsgOptions options = c.options();
    options.depthCopiesExact = false;
    CsgStatistics statistics;
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 2; ++frame) {
      pixelexpect::resetState();
      csgdepth::applyView(csgdepth::standardView());
      c.render(shape.products(), options, statistics);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  pixelexpect::resetState();
}

// Draw time is real time whatever the animation clock does: with the clock frozen, as the
// viewer's fixed 40 ms steps freeze it, every renderer still adds the milliseconds its passes
// took. A frame may take less than one, so frames are drawn until one crosses a millisecond.
TEST(CsgRenderTimeGLTest, DrawTimeIsRealTimeWithTheClockFrozen) {
  CsgShape shape;
  load(shape, kFixtures[0].model);
  freezeClock();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CsgOptions options = c.options();
    CsgStatistics statistics;
    for (int frame = 0; frame < 100 && statistics.drawTime.value == 0; ++frame) {
      pixelexpect::resetState();
      csgdepth::applyView(csgdepth::standardView());
      c.render(shape.products(), options, statistics);
      advanceClock(40);
    }
    EXPECT_GT(statistics.drawTime.value, 0);
  }
  thawClock();
  pixelexpect::resetState();
}

// Degenerate inputs draw nothing in every algorithm and mode: no products, empty products,
// and a viewport without pixels (nothing to sample, draw, read or merge into), with a
// model of several products.
TEST(CsgRenderDegenerateGLTest, DegenerateInputsDrawNothing) {
  CsgShape shape;
  load(shape, kFixtures[0].model);
  CsgProducts empties;
  empties.push_back(CsgProduct());
  empties.push_back(CsgProduct());
  struct Input {
    const char* name;
    const CsgProducts& products;
    bool noPixels;
  };
  const CsgProducts none;
  const Input inputs[] = {
      {"no products", none, false},
      {"empty products", empties, false},
      {"no pixels", shape.products(), true},
  };
  const std::vector<float> far(96 * 96, 1.0f);
  for (const Case& c : kCases) {
    for (const Input& input : inputs) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << input.name);
      pixelexpect::resetState();
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      csgdepth::applyView(csgdepth::standardView());
      if (input.noPixels) glViewport(0, 0, 0, 0);
      CsgOptions options = c.options();
      options.depthCopiesExact = true;
      CsgStatistics statistics;
      c.render(input.products, options, statistics);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      EXPECT_TRUE(statistics.drawTime.active);
      EXPECT_TRUE(pixelexpect::depthMatches(gltest::readDepth(0, 0, 96, 96), far, 96, 96, 0.0));
    }
  }
  pixelexpect::resetState();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Fixture, Case>>& param) {
  return std::string(std::get<1>(param.param).name) + "_" + std::get<0>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(Algorithms, CsgRenderGLTest,
                         ::testing::Combine(::testing::ValuesIn(kFixtures),
                                            ::testing::ValuesIn(kCases)),
                         caseName);
// Faces that coincide, in every algorithm as in the reference.
INSTANTIATE_TEST_SUITE_P(Coincident, CsgRenderGLTest,
                         ::testing::Combine(::testing::ValuesIn(csgfixtures::kCoincidentFixtures),
                                            ::testing::ValuesIn(kCases)),
                         caseName);

}  // namespace

namespace {

// SCS without its clipping pass, a documented limit: where a subtracted primitive reaches
// behind the back of the intersection, the surface stays on the subtracted primitive's
// inner (back) face instead of going to the far plane. A sphere bored through a slab shows
// its inside through the hole; with the clipping pass the hole is empty.
TEST(CsgScsClipGLTest, WithoutClippingTheSubtractedInnerFaceShowsThroughTheHole) {
  CsgShape shape;
  load(shape,
       "A = box red scale 1.3 1.3 0.25\n"
       "B = sphere green scale 0.8 0.8 0.8 translate 0.2 0.1 0\n"
       "Tree = (A-B)\n");
  const CsgView view = csgdepth::standardView();
  const CsgReferenceImage difference = CsgReference(shape.trees.front()).render(view);
  const CsgReferenceImage slab = CsgReference(shape.primitives[0]).render(view);
  const CsgReference sphere(shape.primitives[1]);

  // The hole: pixels on the slab where the difference is empty; there the surface left
  // behind is where the ray leaves the sphere.
  CsgReferenceImage inner = difference;
  std::size_t hole = 0;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * view.width + x;
      if (difference.covered[p] || !slab.covered[p]) continue;
      Vector from, to;
      view.pixelRay(x, y, from, to);
      const csgreference::Spans spans = sphere.spans(from, to);
      ASSERT_FALSE(spans.empty());
      inner.depth[p] = spans.back().leave;
      inner.covered[p] = true;
      ++hole;
    }
  }
  EXPECT_GT(hole, 300u);

  CsgOptions options;
  options.scsZBufferClip = false;
  EXPECT_TRUE(csgdepth::depthMatches(renderDepth(shape, renderSCS, options), inner, kTolerance,
                                     kJump, kMinCovered));
  options.scsZBufferClip = true;
  EXPECT_TRUE(csgdepth::depthMatches(renderDepth(shape, renderSCS, options), difference, kTolerance,
                                     kJump, kMinCovered));
}

}  // namespace
