// The visible passes the renderers end with: a tree of single primitives drawn in one lit pass
// gives the picture of the depth pass followed by the shading pass, bit for bit, ties included.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "csg/render/CsgShading.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

using csgview::kSize;

ReferenceCountPtr<VekShape> placed(VekShape* shape, const Matrix& transform,
                                   const VekColor& color) {
  shape->setTransformation(transform);
  shape->setColor(color);
  return ReferenceCountPtr<VekShape>(shape);
}

// A union of single primitives with ties everywhere: two cubes from the same vertices and
// transform in different colours (their faces meet at one depth at every pixel), a sphere
// through them, one cube a second time as a later product, and a mirrored sphere, whose
// culling keeps its inner faces.
CsgProducts tiedUnion() {
  const Matrix turn =
      matrixRotate(Vector(0.0, 1.0, 0.0), 30.0) * matrixRotate(Vector(1.0, 0.0, 0.0), -20.0);
  const ReferenceCountPtr<VekShape> red = placed(new GlutCube(true, 1.6), turn, namedColors::red);
  const ReferenceCountPtr<VekShape> green =
      placed(new GlutCube(true, 1.6), turn, namedColors::green);
  const ReferenceCountPtr<VekShape> blue = placed(
      new GlutSphere(true, 0.9, 16, 12), matrixTranslate(Vector(0.6, 0.4, 0.3)), namedColors::blue);
  const ReferenceCountPtr<VekShape> mirrored =
      placed(new GlutSphere(true, 0.7, 16, 12),
             matrixScale(Vector(-1.0, 1.0, 1.0)) * matrixTranslate(Vector(1.2, -1.1, 0.0)),
             namedColors::yellow);
  CsgProducts products;
  for (const auto& shape : {red, green, blue, red, mirrored}) {
    products.push_back(csgfixtures::product({{shape, true}}));
  }
  return products;
}

// The frame after draw, from cleared buffers in the test view, lit as the viewer lights.
void drawFrame(const std::function<void()>& draw, std::vector<unsigned char>& rgb,
               std::vector<float>& depth) {
  csgview::setUpView();
  const GLfloat position[] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  draw();
  rgb = gltest::readRGB(0, 0, kSize, kSize);
  depth = gltest::readDepth(0, 0, kSize, kSize);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDisable(GL_LIGHT0);
  glDisable(GL_COLOR_MATERIAL);
}

// With culling on and off: without culling the shading pass also draws back faces, which the
// depth pass never drew (the mirrored sphere's outer faces), so one pass would not do.
TEST(CsgShadingGLTest, SinglePrimitivesInOnePassAsInTwo) {
  const CsgProducts products = tiedUnion();
  for (const bool cullFaces : {true, false}) {
    CsgOptions options;
    options.cullFaces = cullFaces;
    const std::string what = cullFaces ? "culled " : "unculled ";

    std::vector<unsigned char> twoRgb, oneRgb;
    std::vector<float> twoDepth, oneDepth;
    drawFrame(
        [&] {
          // The two passes as the renderers drew them: depth only, unlit, then the shading.
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          drawSinglePrimitiveProducts(products);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          shadeProducts(products, options);
        },
        twoRgb, twoDepth);
    drawFrame([&] { shadeWithSinglePrimitiveProducts(products, options); }, oneRgb, oneDepth);

    // Ties decide the cubes' pixels, so a frame with them drawn has something to compare.
    std::size_t drawn = 0;
    for (float d : twoDepth) drawn += d < 1.0f ? 1 : 0;
    EXPECT_GT(drawn, twoDepth.size() / 4) << what;
    EXPECT_TRUE(pixelexpect::rgbMatches(oneRgb, twoRgb, kSize, kSize, what + "colour"));
    EXPECT_TRUE(pixelexpect::depthMatches(oneDepth, twoDepth, kSize, kSize, 0.0, what + "depth"));
  }
}

}  // namespace
