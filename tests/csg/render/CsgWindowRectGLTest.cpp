// Window rectangles of shapes and products: they hold every pixel the shape draws, stay
// inside the viewport, stay close to what is drawn, and fall back to the whole viewport where
// the projection says nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgWindowRect.h"
#include "tests/csg/render/CsgTestView.h"
#include "tests/support/GLTestSupport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using csgview::kSize;

ReferenceCountPtr<VekShape> sphereAt(double x, double y, double z, double radius) {
  ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, radius, 24, 24));
  sphere->setTransformation(matrixTranslate(Vector(x, y, z)));
  return sphere;
}

ReferenceCountPtr<VekShape> cube(const Vector& a, const Vector& b) {
  return ReferenceCountPtr<VekShape>(new GlutCube(true, a, b));
}

// The window pixels the shape covers, counted with both faces, as {x0, y0, x1, y1} (x1 and
// y1 one past the last); x0 == x1 when it covers none.
std::vector<int> coveredBounds(VekShape& shape) {
  glDisable(GL_CULL_FACE);
  countDepthComplexity(shape);
  const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
  std::vector<int> bounds = {kSize, kSize, 0, 0};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (stencil[static_cast<std::size_t>(y) * kSize + x] == 0) continue;
      bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x + 1),
                std::max(bounds[3], y + 1)};
    }
  }
  if (bounds[2] == 0) bounds = {0, 0, 0, 0};
  return bounds;
}

class CsgWindowRectGLTest : public ::testing::Test {
 protected:
  void SetUp() override { csgview::setUpView(); }

  // The rectangle holds every covered pixel, lies inside the viewport, and is at most
  // `slack` pixels wider on any side than the covered pixels, where the viewport allows.
  void expectHolds(VekShape& shape, int slack) {
    const CsgWindowRect rect = windowRect(shape);
    const std::vector<int> covered = coveredBounds(shape);
    const CsgWindowRect viewport = viewportRect();
    EXPECT_EQ(intersect(rect, viewport), rect);
    if (covered[0] == covered[2]) {
      EXPECT_TRUE(rect.empty());
      return;
    }
    EXPECT_LE(rect.x, covered[0]);
    EXPECT_LE(rect.y, covered[1]);
    EXPECT_GE(rect.x + rect.width, covered[2]);
    EXPECT_GE(rect.y + rect.height, covered[3]);
    EXPECT_GE(rect.x, std::max(covered[0] - slack, viewport.x));
    EXPECT_GE(rect.y, std::max(covered[1] - slack, viewport.y));
    EXPECT_LE(rect.x + rect.width, std::min(covered[2] + slack, viewport.x + viewport.width));
    EXPECT_LE(rect.y + rect.height, std::min(covered[3] + slack, viewport.y + viewport.height));
  }
};

TEST_F(CsgWindowRectGLTest, OrthographicRectanglesHoldWhatIsDrawnAndLittleMore) {
  struct Case {
    std::string name;
    ReferenceCountPtr<VekShape> shape;
  };
  const Case cases[] = {
      {"centred", sphereAt(0.1, -0.2, 0, 0.6)},
      {"at a pixel edge", cube(Vector(-0.5, -0.5, -0.5), Vector(0.5, 0.5, 0.5))},
      {"cut by the left and lower edges", sphereAt(-1.9, -1.8, 0, 0.5)},
      {"beyond the viewport", sphereAt(5.0, 5.0, 0, 0.5)},
      {"larger than the viewport", sphereAt(0, 0, 0, 4.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectHolds(*c.shape, 3);
  }
}

TEST_F(CsgWindowRectGLTest, AViewportAwayFromTheOriginClipsToItself) {
  glViewport(10, 6, 40, 50);
  const ReferenceCountPtr<VekShape> shape = sphereAt(1.5, 0.0, 0, 1.0);
  const CsgWindowRect rect = windowRect(*shape);
  EXPECT_EQ(rect.x + rect.width, 50);
  EXPECT_GE(rect.y, 6);
  EXPECT_LE(rect.y + rect.height, 56);
  expectHolds(*shape, 3);
}

TEST_F(CsgWindowRectGLTest, PerspectiveHoldsBoxesInFrontAndGivesUpOnBoxesReachingTheEye) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 20);
  glMatrixMode(GL_MODELVIEW);
  // In front of the eye.
  expectHolds(*cube(Vector(0.2, -0.3, -5), Vector(1.0, 0.4, -3)), 2);
  // Cut by the near plane: the projection of the corners in front of it is wider than
  // what is drawn, but still holds it.
  expectHolds(*cube(Vector(-0.3, -0.3, -1.5), Vector(0.1, 0.2, -0.5)), kSize);
  // Reaching behind the eye: nothing can be said, so the whole viewport.
  const ReferenceCountPtr<VekShape> around = cube(Vector(0.5, 0.5, -4), Vector(0.9, 0.9, 2));
  EXPECT_EQ(windowRect(*around), viewportRect());
  // A shape without bounds: the whole viewport too.
  VekShapes nothing;
  EXPECT_EQ(windowRect(nothing), viewportRect());
}

TEST_F(CsgWindowRectGLTest, AProductIsWhereItsIntersectedPrimitivesMeet) {
  const ReferenceCountPtr<VekShape> a = sphereAt(-0.5, 0, 0, 1.0);
  const ReferenceCountPtr<VekShape> b = sphereAt(0.5, 0.2, 0, 1.0);
  const ReferenceCountPtr<VekShape> hole = sphereAt(1.8, 1.8, 0, 0.3);
  CsgProduct product;
  product.items = {CsgProductItem(a, true), CsgProductItem(hole, false), CsgProductItem(b, true)};
  EXPECT_EQ(productRect(product), intersect(windowRect(*a), windowRect(*b)));
  CsgProduct apart;
  apart.items = {CsgProductItem(a, true), CsgProductItem(sphereAt(1.8, 1.8, 0, 0.3), true)};
  EXPECT_TRUE(productRect(apart).empty());
  CsgProduct onlySubtracted;
  onlySubtracted.items = {CsgProductItem(hole, false)};
  EXPECT_EQ(productRect(onlySubtracted), viewportRect());
}

TEST_F(CsgWindowRectGLTest, AProductIsWithinTheBoxItsIntersectedPrimitivesShare) {
  // Two bars crossing at the origin, seen turned: their rectangles share a wide strip, their
  // boxes only the cube where they cross.
  glRotated(45.0, 0.0, 1.0, 0.0);
  const ReferenceCountPtr<VekShape> alongX = cube(Vector(-1.8, -0.2, -0.2), Vector(1.8, 0.2, 0.2));
  const ReferenceCountPtr<VekShape> alongZ = cube(Vector(-0.2, -0.2, -1.8), Vector(0.2, 0.2, 1.8));
  CsgProduct crossing;
  crossing.items = {CsgProductItem(alongX, true), CsgProductItem(alongZ, true)};
  const CsgWindowRect rect = productRect(crossing);
  EXPECT_EQ(rect, windowRect(*cube(Vector(-0.2, -0.2, -0.2), Vector(0.2, 0.2, 0.2))));
  EXPECT_LT(rect.width * 3, intersect(windowRect(*alongX), windowRect(*alongZ)).width);

  // Slabs one behind the other cover the same pixels but share no point.
  glLoadIdentity();
  CsgProduct behind;
  behind.items = {CsgProductItem(cube(Vector(-1, -1, 0.5), Vector(1, 1, 1)), true),
                  CsgProductItem(cube(Vector(-1, -1, -1), Vector(1, 1, -0.5)), true)};
  EXPECT_TRUE(productRect(behind).empty());
}

}  // namespace
