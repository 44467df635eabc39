// Models in OpenSCAD's CSG export, as the examples hold them, drawn by every algorithm in
// every depth-store mode and compared with the CPU reference: depth, and colour in the
// models' own colours, so that a wrong placement, orientation, tree or colour shows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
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
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"

namespace {

using csgfixtures::Case;
using csgfixtures::kCases;

// The example files, written by hand in OpenSCAD's form; every colour channel is 0 or 1,
// so that it reaches the colour buffer exactly.
const char* const kExamples[] = {"openscad-booleans.csg", "openscad-drilled.csg",
                                 "openscad-nested.csg", "openscad-cones.csg"};

// As in the test of the viewer's own fixtures: depth saved and merged through memory or
// copies stays within two steps of the 24-bit buffer on shallow faces, and larger steps
// between neighbours are depth jumps.
constexpr double kTolerance = 2e-6;
constexpr double kJump = 0.02;
constexpr std::size_t kMinCovered = 400;
// Beyond 256 pixels, so that depth saved and merged back crosses the rasteriser's tiles.
constexpr int kColourSize = 288;

// The example read once into a shape with its first tree selected; the reader says nothing,
// not even a warning.
const CsgShape& example(const std::string& name) {
  static std::map<std::string, std::unique_ptr<CsgShape>> shapes;
  std::unique_ptr<CsgShape>& kept = shapes[name];
  if (!kept) {
    kept = std::make_unique<CsgShape>();
    std::ifstream file(std::string(EXAMPLES) + "/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    std::ostringstream out, err;
    EXPECT_TRUE(kept->read(file, out, err, name)) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(kept->trees.size(), 1u);
    EXPECT_TRUE(kept->select(0));
  }
  return *kept;
}

const CsgReferenceImage& referenceImage(const std::string& name, const CsgShape& shape, int width,
                                        int height) {
  static std::map<std::tuple<std::string, int, int>, CsgReferenceImage> cache;
  const auto key = std::make_tuple(name, width, height);
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  const CsgReference reference(shape.trees.front());
  EXPECT_TRUE(reference.valid()) << reference.error();
  return cache[key] = reference.render(csgdepth::standardView(width, height));
}

// csgframe::drawFrame with the case's options, copy mode copying where copiesExact says so, in
// the standard view of the given size.
int drawFrame(const CsgShape& shape, const Case& c, bool copiesExact, int size) {
  CsgOptions options = c.options();
  options.depthCopiesExact = copiesExact;
  return csgframe::drawFrame(shape.products(), c.render, options,
                             csgdepth::standardView(size, size));
}

class CsgScadRenderGLTest : public ::testing::TestWithParam<std::tuple<const char*, Case>> {};

TEST_P(CsgScadRenderGLTest, DepthMatchesTheReference) {
  const std::string name = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  const CsgShape& shape = example(name);
  const int width = drawFrame(shape, c, true, 96);
  const std::vector<float> depth = gltest::readDepth(0, 0, width, 96);
  EXPECT_TRUE(csgdepth::depthMatches(depth, referenceImage(name, shape, width, 96), kTolerance,
                                     kJump, kMinCovered));
}

TEST_P(CsgScadRenderGLTest, ColourMatchesTheReference) {
  const std::string name = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  ASSERT_GE(gltest::windowSize(), kColourSize);
  const CsgShape& shape = example(name);
  const csgcolour::FlatColours flat;
  const int width = drawFrame(shape, c, csgframe::contextCopiesDepthExactly(), kColourSize);
  const std::vector<unsigned char> rgb = gltest::readRGB(0, 0, width, kColourSize);
  EXPECT_TRUE(csgcolour::colourMatches(rgb, referenceImage(name, shape, width, kColourSize), kJump,
                                       kMinCovered));
}

std::string caseName(const ::testing::TestParamInfo<CsgScadRenderGLTest::ParamType>& info) {
  std::string name = std::get<0>(info.param);
  name = name.substr(0, name.find('.'));
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  return name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Examples, CsgScadRenderGLTest,
                         ::testing::Combine(::testing::ValuesIn(kExamples),
                                            ::testing::ValuesIn(kCases)),
                         caseName);

}  // namespace
