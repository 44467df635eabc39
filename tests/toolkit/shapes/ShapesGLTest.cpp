// Primitives and the shape container drawn for real: pixels read back and compared with
// the silhouettes the geometry must give under a known orthographic projection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/shapes/ShapeView.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using shapeview::kPi;
using shapeview::kPixelsPerUnit;
using shapeview::kSize;

struct Image : shapeview::Image {
  bool hasColor(double x, double y, unsigned char r, unsigned char g, unsigned char b) const {
    const unsigned char* p = at(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
  }
  // Covered pixels in the row that holds height y.
  int rowCoverage(double y) const {
    int count = 0;
    for (int column = 0; column < kSize; ++column) {
      count += covered((column + 0.5) / kPixelsPerUnit - 2.0, y) ? 1 : 0;
    }
    return count;
  }
  // Whether any covered pixel's centre lies farther than radius from the origin.
  bool coveredBeyond(double radius) const {
    for (int row = 0; row < kSize; ++row) {
      for (int column = 0; column < kSize; ++column) {
        const double x = (column + 0.5) / kPixelsPerUnit - 2.0;
        const double y = (row + 0.5) / kPixelsPerUnit - 2.0;
        if (x * x + y * y > radius * radius && covered(x, y)) {
          return true;
        }
      }
    }
    return false;
  }
};

class ShapesGLTest : public ::testing::Test {
 protected:
  void SetUp() override { shapeview::setUpView(); }

  void TearDown() override { glDisable(GL_CULL_FACE); }

  // Draws the shape, checks that it left the model-view matrix, its stack and the
  // error flag as they were, and reads the viewport back.
  Image drawAndRead(VekShape& shape) {
    GLdouble before[16];
    GLdouble after[16];
    GLint depthBefore = 0;
    GLint depthAfter = 0;
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    shape.draw();
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(depthAfter, depthBefore);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(after[i], before[i]) << "model-view element " << i;
    }
    return Image{gltest::readRGB(0, 0, kSize, kSize)};
  }

  Image clearDrawAndRead(VekShape& shape) {
    glClear(GL_COLOR_BUFFER_BIT);
    return drawAndRead(shape);
  }

  // what names the image among the test's images, so none overwrites another.
  void saveOnFailure(const Image& image, const std::string& what) {
    if (HasFailure()) {
      ADD_FAILURE() << "image written to "
                    << gltest::saveFailureImage(gltest::failureName(what), image.rgb, kSize, kSize);
    }
  }
};

TEST_F(ShapesGLTest, SolidSphereCoversItsDiskInItsColour) {
  GlutSphere sphere(true, 1.0, 15, 15);
  sphere.setColor(VekColor(1.0, 0.0, 0.0, 1.0));
  const Image image = drawAndRead(sphere);
  EXPECT_TRUE(image.hasColor(0.0, 0.0, 255, 0, 0));
  for (int k = 0; k < 8; ++k) {
    const double angle = k * kPi / 4.0;
    EXPECT_TRUE(image.covered(0.85 * std::cos(angle), 0.85 * std::sin(angle))) << "angle " << k;
  }
  EXPECT_FALSE(image.covered(-1.9, -1.9));
  EXPECT_FALSE(image.covered(1.9, 1.9));
  EXPECT_FALSE(image.coveredBeyond(1.05));
  // The 15-sided outline holds 97% of the true disk's area.
  const double disk = kPi * kPixelsPerUnit * kPixelsPerUnit;
  EXPECT_GT(image.coverage(), 0.93 * disk);
  EXPECT_LT(image.coverage(), 1.01 * disk);
  saveOnFailure(image, "image");
}

TEST_F(ShapesGLTest, WireframeSphereDrawsOnlyLines) {
  // Few slices and stacks keep the lines apart in 64 pixels: seen along z, eight
  // meridians every 45 degrees meet at the pole, and the nearest parallel has the
  // radius sin(45 degrees).
  GlutSphere solid(true, 1.0, 8, 4);
  GlutSphere wire(false, 1.0, 8, 4);
  solid.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  wire.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  const int solidCoverage = clearDrawAndRead(solid).coverage();
  const Image image = clearDrawAndRead(wire);
  EXPECT_GT(image.coverage(), 0);
  EXPECT_LT(image.coverage(), solidCoverage / 2);
  EXPECT_FALSE(image.coveredBeyond(1.05));
  // Between two meridians, inside the nearest parallel.
  const double between = kPi / 8.0;
  EXPECT_FALSE(image.covered(0.45 * std::cos(between), 0.45 * std::sin(between)));
  saveOnFailure(image, "image");
}

TEST_F(ShapesGLTest, CubeCoversExactlyItsSquare) {
  GlutCube cube(true, 2.0);
  cube.setColor(VekColor(0.0, 0.0, 1.0, 1.0));
  const Image image = drawAndRead(cube);
  // Edges at +-1 fall on pixel borders: 32 x 32 pixels.
  EXPECT_EQ(image.coverage(), 32 * 32);
  EXPECT_TRUE(image.hasColor(0.99, -0.99, 0, 0, 255));
  EXPECT_FALSE(image.covered(1.01, 0.0));

  GlutCube wire(false, 2.0);
  wire.setColor(VekColor(0.0, 0.0, 1.0, 1.0));
  const Image wireImage = clearDrawAndRead(wire);
  // Four edges of about 32 pixels each; the edges along z project to the corners.
  EXPECT_FALSE(wireImage.covered(0.0, 0.0));
  EXPECT_FALSE(wireImage.covered(0.5, -0.5));
  EXPECT_GT(wireImage.coverage(), 100);
  EXPECT_LT(wireImage.coverage(), 200);
  saveOnFailure(wireImage, "wireImage");
}

TEST_F(ShapesGLTest, CubeFromCornersFillsTheirBox) {
  GlutCube box(true, Vector(-1.5, 0.25, -1.0), Vector(0.5, -0.75, 1.0));
  box.setColor(VekColor(1.0, 1.0, 0.0, 1.0));
  const Image image = drawAndRead(box);
  EXPECT_EQ(image.coverage(), 32 * 16);
  EXPECT_TRUE(image.covered(-1.49, -0.74));
  EXPECT_TRUE(image.covered(0.49, 0.24));
  EXPECT_FALSE(image.covered(0.51, 0.0));
  EXPECT_FALSE(image.covered(0.0, 0.26));
  saveOnFailure(image, "image");
}

// With back faces culled only outward-facing surfaces towards the viewer remain, so an
// end-on view shows whether a cap is there and faces out.
TEST_F(ShapesGLTest, SolidCylinderCapsFaceOutwards) {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  GlutCylinder cylinder(true, 1.0, 1.0, 15, 10, 5);
  cylinder.setColor(VekColor(0.0, 1.0, 0.0, 1.0));
  const Image top = drawAndRead(cylinder);
  EXPECT_TRUE(top.hasColor(0.0, 0.0, 0, 255, 0));
  EXPECT_TRUE(top.covered(0.8, 0.0));
  EXPECT_FALSE(top.coveredBeyond(1.05));
  saveOnFailure(top, "top");

  // Turned over, the bottom cap faces the viewer.
  cylinder.setTransformation(matrixRotate(VectorX, 180.0));
  const Image bottom = clearDrawAndRead(cylinder);
  EXPECT_TRUE(bottom.hasColor(0.0, 0.0, 0, 255, 0));
  EXPECT_TRUE(bottom.covered(-0.8, 0.0));
  saveOnFailure(bottom, "bottom");
}

TEST_F(ShapesGLTest, WireframeCylinderIsASilhouetteWithoutCaps) {
  // End-on, the side walls project to the rim; any cap would fill the middle.
  GlutCylinder cylinder(false, 1.0, 1.0, 15, 10, 5);
  cylinder.setColor(VekColor(0.0, 1.0, 0.0, 1.0));
  const Image endOn = drawAndRead(cylinder);
  EXPECT_FALSE(endOn.covered(0.0, 0.0));
  EXPECT_FALSE(endOn.covered(0.5, 0.5));
  EXPECT_GT(endOn.coverage(), 0);
  EXPECT_FALSE(endOn.coveredBeyond(1.05));
  saveOnFailure(endOn, "endOn");

  // From the side, the silhouette is the rims and the edges between slices: no row
  // between the rims is drawn across, as filled walls or stack lines would be (the
  // cylinder is 32 pixels wide and runs over y in [0, 1] or [-1, 0]).
  cylinder.setTransformation(matrixRotate(VectorX, 90.0));
  const Image side = clearDrawAndRead(cylinder);
  EXPECT_GT(side.coverage(), 0);
  for (int row = 3; row < 13; ++row) {
    const double y = (row + 0.5) / kPixelsPerUnit;
    EXPECT_LT(side.rowCoverage(y) + side.rowCoverage(-y), 24) << "row " << row;
  }
  saveOnFailure(side, "side");
}

TEST_F(ShapesGLTest, ClosedSolidConeHasAnOutwardBaseDisk) {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Seen from below, the cone's mantle faces away and is culled; only a base disk
  // that faces out can remain.
  const Matrix fromBelow = matrixRotate(VectorX, 180.0);
  GlutCone closed(true, 1.0, 1.0, 15, 10, true);
  closed.setColor(VekColor(1.0, 0.0, 1.0, 1.0));
  closed.setTransformation(fromBelow);
  const Image image = drawAndRead(closed);
  EXPECT_TRUE(image.hasColor(0.0, 0.0, 255, 0, 255));
  EXPECT_TRUE(image.covered(0.0, 0.8));
  EXPECT_FALSE(image.coveredBeyond(1.05));
  saveOnFailure(image, "image");

  GlutCone open(true, 1.0, 1.0, 15, 10, false);
  open.setTransformation(fromBelow);
  open.setColor(VekColor(1.0, 0.0, 1.0, 1.0));
  const Image openImage = clearDrawAndRead(open);
  EXPECT_EQ(openImage.coverage(), 0);
  saveOnFailure(openImage, "openImage");

  // From above, the mantle faces the viewer.
  open.setTransformation(Matrix());
  const Image mantle = clearDrawAndRead(open);
  EXPECT_TRUE(mantle.covered(0.0, 0.5));
  saveOnFailure(mantle, "mantle");
}

TEST_F(ShapesGLTest, WireframeConeHasNoBaseDiskEvenWhenClosed) {
  // Eight edges from the apex and a few rings leave room between the lines.
  GlutCone solid(true, 1.0, 1.0, 8, 2, true);
  GlutCone wire(false, 1.0, 1.0, 8, 2, true);
  solid.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  wire.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  const int solidCoverage = clearDrawAndRead(solid).coverage();
  const Image image = clearDrawAndRead(wire);
  EXPECT_GT(image.coverage(), 0);
  EXPECT_LT(image.coverage(), solidCoverage / 2);
  saveOnFailure(image, "image");
}

// The renderers count surfaces along rays, so every solid must be closed and drawn
// once: a ray through a convex solid crosses exactly two surfaces, one through the
// torus's tube two as well, and none passes through its hole.
TEST_F(ShapesGLTest, SolidsAreClosedSurfacesCrossedTwice) {
  struct Case {
    const char* label;
    ReferenceCountPtr<VekShape> shape;
    double x;
    double y;
  };
  const Matrix tilted = matrixRotate(Vector(1.0, 1.0, 0.0), 30.0);
  const Case cases[] = {
      {"sphere", ReferenceCountPtr<VekShape>(new GlutSphere(true, 1.0, 15, 15)), 0.3, 0.2},
      {"cube", ReferenceCountPtr<VekShape>(new GlutCube(true, 2.0)), 0.3, 0.2},
      {"cylinder", ReferenceCountPtr<VekShape>(new GlutCylinder(true, 1.0, 1.0, 15, 10, 5)), 0.3,
       0.2},
      {"cone", ReferenceCountPtr<VekShape>(new GlutCone(true, 1.0, 1.0, 15, 10, true)), 0.3, 0.2},
      {"torus", ReferenceCountPtr<VekShape>(new GlutTorus(true, 0.25, 1.0, 10, 16)), 1.0, 0.0},
  };
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 0xff);
  glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  for (const Case& c : cases) {
    for (const Matrix& placement : {Matrix(), tilted}) {
      c.shape->setTransformation(placement);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      const Image image = drawAndRead(*c.shape);
      const std::vector<unsigned char> stencil = gltest::readStencil(0, 0, kSize, kSize);
      const auto surfaces = [&stencil](double x, double y) {
        const int column = static_cast<int>(std::floor((x + 2.0) * kPixelsPerUnit));
        const int row = static_cast<int>(std::floor((y + 2.0) * kPixelsPerUnit));
        return static_cast<int>(stencil[static_cast<size_t>(row) * kSize + column]);
      };
      EXPECT_EQ(surfaces(c.x, c.y), 2) << c.label << (placement.isIdentity() ? "" : " tilted");
      EXPECT_EQ(surfaces(-1.9, 1.9), 0) << c.label;
      saveOnFailure(image, "image");
    }
  }
  glDisable(GL_STENCIL_TEST);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShapesGLTest, TorusLeavesItsHoleOpen) {
  GlutTorus torus(true, 0.25, 1.0, 10, 16);
  torus.setColor(VekColor(1.0, 0.5, 0.0, 1.0));
  const Image image = drawAndRead(torus);
  EXPECT_FALSE(image.covered(0.0, 0.0));
  EXPECT_FALSE(image.covered(0.6, 0.0));
  EXPECT_TRUE(image.covered(1.0, 0.0));
  EXPECT_TRUE(image.covered(0.0, -1.0));
  EXPECT_FALSE(image.covered(1.4, 0.0));
  EXPECT_FALSE(image.coveredBeyond(1.3));
  saveOnFailure(image, "image");
}

TEST_F(ShapesGLTest, IgnoreColorKeepsTheCurrentColour) {
  GlutSphere sphere(true, 1.0, 15, 15);
  sphere.setColor(VekColor(1.0, 0.0, 0.0, 1.0));
  sphere.setIgnoreColor(true);
  glColor3d(0.0, 1.0, 0.0);
  const Image image = drawAndRead(sphere);
  EXPECT_TRUE(image.hasColor(0.0, 0.0, 0, 255, 0));
  saveOnFailure(image, "image");
}

TEST_F(ShapesGLTest, ContainerDrawsItsEntriesPlacedAndColouredByIt) {
  ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, 0.5, 15, 15));
  sphere->setIgnoreColor(true);
  // Entries draw whatever their own visible flag says.
  sphere->setVisible(false);
  ReferenceCountPtr<VekShape> cube(new GlutCube(true, 0.5));
  cube->setColor(VekColor(1.0, 0.0, 0.0, 1.0));
  cube->setTransformation(matrixTranslate(Vector(-2.0, 0.0, 0.0)));

  VekShapes shapes;
  shapes.push_back(sphere);
  shapes.push_back(ReferenceCountPtr<VekShape>());
  shapes.push_back(cube);
  shapes.setColor(VekColor(0.0, 0.0, 1.0, 1.0));
  shapes.setTransformation(matrixTranslate(Vector(1.0, 0.0, 0.0)));
  const Image image = drawAndRead(shapes);
  // The sphere takes the container's colour at (1, 0); the cube keeps its own at (-1, 0).
  EXPECT_TRUE(image.hasColor(1.0, 0.0, 0, 0, 255));
  EXPECT_TRUE(image.hasColor(-1.0, 0.0, 255, 0, 0));
  EXPECT_FALSE(image.covered(0.0, 0.0));
  saveOnFailure(image, "image");

  shapes.setVisible(false);
  glColor3d(0.0, 1.0, 0.0);
  const Image hidden = clearDrawAndRead(shapes);
  EXPECT_EQ(hidden.coverage(), 0);
  // Nothing was issued, not even the colour.
  GLdouble current[4];
  glGetDoublev(GL_CURRENT_COLOR, current);
  EXPECT_EQ(current[1], 1.0);
  EXPECT_EQ(current[2], 0.0);
  saveOnFailure(hidden, "hidden");
}

}  // namespace
