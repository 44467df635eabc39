// Products with more layers than the stencil buffer can count in one go, drawn by every
// algorithm and compared with the CPU reference in depth and colour: the layered renderers
// extract one layer per face over a pixel, and 128, 255 or 300 faces do not fit an 8-bit
// count beside the bits the renderers keep for themselves.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "csg/render/CsgRender.h"
#include "csg/render/CsgShape.h"
#include "csg/verify/CsgReference.h"
#include "tests/csg/render/CsgColourExpect.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgFrame.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"

namespace {

using csgfixtures::Renderer;

// As in CsgRenderGLTest: within two steps of the 24-bit buffer on shallow faces, larger
// steps between neighbours are depth jumps, and every model covers far more than the minimum.
constexpr double kTolerance = 2e-6;
constexpr double kJump = 0.02;
constexpr std::size_t kMinCovered = 400;

std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A small box inside count - 1 larger boxes turned about z, the small one last: its front
// faces, the only ones that survive, are the last layer over every pixel it covers.
std::string intersectedBoxes(int count) {
  std::string model;
  std::string tree;
  for (int i = 1; i < count; ++i) {
    const std::string size = number(1.2 + 0.001 * i);
    model += "A" + std::to_string(i) + " = box red scale " + size + " " + size + " " + size +
             " rotate 0 0 1 " + std::to_string((i * 37) % 90) + "\n";
    tree = i == 1 ? "A1" : "(" + tree + ".A" + std::to_string(i) + ")";
  }
  model += "A0 = box red scale 0.8 0.8 0.8\n";
  return model + "Tree = (" + tree + ".A0)\n";
}

// A column along z with count thin plates cut out of it, one every 0.01, each plate wide
// enough that all of them overlap in the middle of the view: as many back-face layers there.
std::string columnMinusPlates(int count) {
  std::string model = "C = box red scale 0.45 0.45 1.8\n";
  std::string tree = "C";
  for (int i = 0; i < count; ++i) {
    const std::string z = number(-1.5 + 0.01 * i);
    model += "P" + std::to_string(i) + " = box green scale 1.6 1.6 0.004 translate 0 0 " + z + "\n";
    tree = "(" + tree + "-P" + std::to_string(i) + ")";
  }
  return model + "Tree = " + tree + "\n";
}

// count spheres a little apart, their intersection a rounded blob, with two cylinders bored
// through it along z and along x.
std::string spheresMinusCylinders(int count) {
  std::string model;
  std::string tree;
  for (int i = 0; i < count; ++i) {
    const double x = 0.25 * ((i * 7) % 11 - 5) / 5.0;
    const double y = 0.25 * ((i * 5) % 13 - 6) / 6.0;
    const double z = 0.25 * ((i * 3) % 7 - 3) / 3.0;
    const std::string name = "S" + std::to_string(i);
    model += name + " = sphere red scale 1.5 1.5 1.5 translate " + number(x) + " " + number(y) +
             " " + number(z) + "\n";
    tree = i == 0 ? name : "(" + tree + "." + name + ")";
  }
  model += "Z = cylinder green scale 0.3 0.3 4 translate 0.2 0.1 -2\n";
  model += "X = cylinder blue scale 0.25 0.25 4 translate 0 -0.3 -2 rotate 0 1 0 90\n";
  return model + "Tree = ((" + tree + "-Z)-X)\n";
}

struct Model {
  const char* name;
  std::string (*make)(int);
  int count;
};

const Model kModels[] = {
    {"Boxes128", intersectedBoxes, 128},
    {"Boxes255", intersectedBoxes, 255},
    {"Boxes300", intersectedBoxes, 300},
    {"ColumnMinusPlates300", columnMinusPlates, 300},
    {"SpheresMinusCylinders300", spheresMinusCylinders, 300},
};

struct Algorithm {
  const char* name;
  Renderer render;
};

const Algorithm kAlgorithms[] = {
    {"Goldfeather", renderGoldfeather},
    {"Layered", renderLayeredGoldfeather},
    {"ImprovedLayered", renderImprovedLayeredGoldfeather},
    {"Scs", renderSCS},
};

class CsgManyLayersGLTest : public ::testing::TestWithParam<std::tuple<Model, Algorithm>> {};

// A model read and selected, painted, with its exact picture: the same for every algorithm,
// so made once per model (the picture names the model's own primitives, which it keeps).
struct Prepared {
  CsgShape shape;
  CsgReferenceImage expected;
};

const Prepared& prepared(const Model& model) {
  static std::map<std::string, std::unique_ptr<Prepared>> made;
  std::unique_ptr<Prepared>& entry = made[model.name];
  if (!entry) {
    entry = std::make_unique<Prepared>();
    std::istringstream text(model.make(model.count));
    std::ostringstream out, err;
    EXPECT_TRUE(entry->shape.read(text, out, err)) << err.str();
    EXPECT_TRUE(entry->shape.select(0));
    csgcolour::paintDistinct(entry->shape);
    if (!entry->shape.trees.empty()) {
      entry->expected = CsgReference(entry->shape.trees.front()).render(csgdepth::standardView());
    }
  }
  return *entry;
}

TEST_P(CsgManyLayersGLTest, MatchesTheReference) {
  const Model& model = std::get<0>(GetParam());
  const Algorithm& algorithm = std::get<1>(GetParam());
  const Prepared& input = prepared(model);
  const CsgShape& shape = input.shape;
  ASSERT_EQ(shape.products().size(), 1u);
  const CsgView view = csgdepth::standardView();
  const CsgReferenceImage& expected = input.expected;

  const csgcolour::FlatColours flat;
  csgframe::drawFrame(shape.products(), algorithm.render, CsgOptions(), view);
  EXPECT_TRUE(csgdepth::depthMatches(gltest::readDepth(0, 0, view.width, view.height), expected,
                                     kTolerance, kJump, kMinCovered));
  EXPECT_TRUE(csgcolour::colourMatches(gltest::readRGB(0, 0, view.width, view.height), expected,
                                       kJump, kMinCovered));
}

INSTANTIATE_TEST_SUITE_P(Models, CsgManyLayersGLTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::ValuesIn(kAlgorithms)),
                         [](const ::testing::TestParamInfo<std::tuple<Model, Algorithm>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// One primitive deeper than Improved's count of 127: a helix tube of 140 turns, flattened
// along its axis so that the turns stay apart, seen along that axis (the model turned back by
// the view's rotations), with a ball cut out of its ring, and before it a product of a box and
// a ball reaching into the ring. Over the ring every pixel sees a front face of each turn.
// Improved draws the helix's product with Layered's passes, merged with its own; both must
// give the exact picture.
TEST(CsgDeepPrimitiveGLTest, LayeredAndImprovedMatchTheReference) {
  const std::string text =
      "H = helix 0.2 58 140 6 1120 red scale 1 1 0.02 rotate 0 1 0 -37 rotate 1 0 0 -23\n"
      "S = sphere green scale 0.5 0.5 0.5 translate 1 0 0.6 rotate 0 1 0 -37 rotate 1 0 0 -23\n"
      "B = box blue scale 0.3 0.3 0.3 translate -0.7 0 0.6 rotate 0 1 0 -37 rotate 1 0 0 -23\n"
      "C = sphere yellow scale 0.4 0.4 0.4 translate -0.6 0 0.6 rotate 0 1 0 -37 rotate 1 0 0 "
      "-23\n"
      "Tree = ((H-S)+(B.C))\n"
      "Tree = ((B.C)+(H-S))\n";
  CsgShape shape;
  std::istringstream in(text);
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(in, out, err)) << err.str();
  const CsgView view = csgdepth::standardView();

  // Both orders of the products: the deep one drawn over the cleared depth, and merged.
  for (int tree : {0, 1}) {
    ASSERT_TRUE(shape.select(tree));
    csgcolour::paintDistinct(shape);
    ASSERT_EQ(shape.products().size(), 2u);
    const CsgReferenceImage expected =
        CsgReference(shape.trees[static_cast<std::size_t>(tree)]).render(view);
    for (const Algorithm& algorithm : {kAlgorithms[1], kAlgorithms[2]}) {
      SCOPED_TRACE(std::string(algorithm.name) + " tree " + std::to_string(tree));
      const csgcolour::FlatColours flat;
      pixelexpect::resetState();
      glClearColor(csgcolour::kBackground[0] / 255.0f, csgcolour::kBackground[1] / 255.0f,
                   csgcolour::kBackground[2] / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      csgdepth::applyView(view);
      CsgOptions options;
      CsgStatistics statistics;
      algorithm.render(shape.products(), options, statistics);
      EXPECT_GT(statistics.frontDepthComplexity.value, 127);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      EXPECT_TRUE(csgdepth::depthMatches(gltest::readDepth(0, 0, view.width, view.height), expected,
                                         kTolerance, kJump, kMinCovered));
      EXPECT_TRUE(csgcolour::colourMatches(gltest::readRGB(0, 0, view.width, view.height), expected,
                                           kJump, kMinCovered));
    }
  }
}

}  // namespace
