// Meshes and tubes drawn for real: pixels read back under a known orthographic projection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/shapes/ShapeView.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/Tube.h"
#include "toolkit/shapes/VekPath3DHelix.h"

namespace {

using shapeview::kPi;
using shapeview::kSize;

struct Image : shapeview::Image {
  int red(double x, double y) const { return at(x, y)[0]; }
};

MeshVertex at(double x, double y, const Vector& normal = VectorZero) {
  return MeshVertex{Vector(x, y, 0.0), normal, VectorZero};
}

// Adds the square [x0, x1] x [y0, y1] as one quad, counter-clockwise seen from +z.
void addSquare(Mesh& mesh, double x0, double y0, double x1, double y1,
               const Vector& normalA = VectorZero, const Vector& normalOthers = VectorZero) {
  const std::size_t first = mesh.addVertex(at(x0, y0, normalA));
  mesh.addVertex(at(x1, y0, normalOthers));
  mesh.addVertex(at(x1, y1, normalOthers));
  mesh.addVertex(at(x0, y1, normalOthers));
  mesh.addQuad(mesh.vertex(first), mesh.vertex(first + 1), mesh.vertex(first + 2),
               mesh.vertex(first + 3));
}

// Adds a triangle, counter-clockwise seen from +z unless clockwise is set.
void addTriangle(Mesh& mesh, double x0, double y0, double x1, double y1, double x2, double y2,
                 bool clockwise = false) {
  const std::size_t a = mesh.addVertex(at(x0, y0));
  const std::size_t b = mesh.addVertex(at(x1, y1));
  const std::size_t c = mesh.addVertex(at(x2, y2));
  if (clockwise) {
    mesh.addTriangle(mesh.vertex(a), mesh.vertex(c), mesh.vertex(b));
  } else {
    mesh.addTriangle(mesh.vertex(a), mesh.vertex(b), mesh.vertex(c));
  }
}

class MeshGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shapeview::setUpView();
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
  }

  // The checks on an image follow its read, so the images are saved here, once the test
  // has failed, each under its own name.
  void TearDown() override {
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (HasFailure()) {
      for (const auto& [name, image] : images_) {
        ADD_FAILURE() << name << " saved as "
                      << gltest::saveFailureImage(gltest::failureName(name), image.rgb, kSize,
                                                  kSize);
      }
    }
  }

  Image read(const std::string& name) {
    Image image{gltest::readRGB(0, 0, kSize, kSize)};
    images_.emplace_back(name, image);
    return image;
  }

  std::vector<std::pair<std::string, Image>> images_;

  Image drawAndRead(Mesh& mesh, const std::string& name) {
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw();
    glFinish();
    return read(name);
  }
};

GLint polygonMode() {
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  return modes[0];
}

TEST_F(MeshGLTest, SolidMeshFillsTrianglesAndQuadsWireframeOnlyOutlinesThem) {
  Mesh mesh;
  mesh.setColor(VekColor(1.0, 0.0, 0.0, 1.0));
  addSquare(mesh, -1.5, -1.5, 0.5, 0.5);
  addTriangle(mesh, 0.75, 0.75, 1.75, 0.75, 0.75, 1.75);

  const Image filled = drawAndRead(mesh, "mesh-filled");
  EXPECT_EQ(filled.red(-0.5, -0.5), 255);
  EXPECT_EQ(filled.at(-0.5, -0.5)[1], 0);
  EXPECT_TRUE(filled.covered(1.0, 1.0));
  EXPECT_FALSE(filled.covered(1.6, 1.6));
  EXPECT_FALSE(filled.covered(-1.8, 0.0));
  // The square's 32 x 32 pixels and about half of the triangle's 16 x 16.
  EXPECT_NEAR(filled.coverage(), 32 * 32 + 16 * 16 / 2, 24);

  mesh.setSolid(false);
  const Image outlined = drawAndRead(mesh, "mesh-outlined");
  EXPECT_FALSE(outlined.covered(-0.5, -0.5));
  EXPECT_FALSE(outlined.covered(1.0, 1.0));
  EXPECT_GT(outlined.coverage(), 100);
  EXPECT_LT(outlined.coverage(), 300);
  EXPECT_EQ(polygonMode(), GL_FILL);
}

TEST_F(MeshGLTest, KeepPolygonModeLeavesTheCallersModeAndOthersRestoreIt) {
  Mesh mesh;
  mesh.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  addSquare(mesh, -1.0, -1.0, 1.0, 1.0);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

  // Solid, but the caller asked for lines.
  mesh.setKeepPolygonMode(true);
  Image image = drawAndRead(mesh, "mesh-keep-mode");
  EXPECT_FALSE(image.covered(0.0, 0.0));
  EXPECT_GT(image.coverage(), 0);

  mesh.setKeepPolygonMode(false);
  image = drawAndRead(mesh, "mesh-own-mode");
  EXPECT_TRUE(image.covered(0.0, 0.0));
  EXPECT_EQ(polygonMode(), GL_LINE);
}

TEST_F(MeshGLTest, CullFacesDropsBackFacesForThisMeshOnly) {
  Mesh mesh;
  mesh.setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  addTriangle(mesh, -1.5, -1.5, -0.5, -1.5, -1.5, -0.5);
  addTriangle(mesh, 0.5, 0.5, 1.5, 0.5, 0.5, 1.5, true);

  Image image = drawAndRead(mesh, "mesh-no-cull");
  EXPECT_TRUE(image.covered(-1.25, -1.25));
  EXPECT_TRUE(image.covered(0.75, 0.75));

  mesh.setCullFaces(true);
  image = drawAndRead(mesh, "mesh-cull");
  EXPECT_TRUE(image.covered(-1.25, -1.25));
  EXPECT_FALSE(image.covered(0.75, 0.75));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(MeshGLTest, TransformationAndColourApplyOnlyWhileDrawing) {
  Mesh mesh;
  addSquare(mesh, -0.5, -0.5, 0.5, 0.5);
  mesh.setTransformation(matrixTranslate(Vector(1.0, 0.0, 0.0)));
  mesh.setColor(VekColor(0.0, 1.0, 0.0, 1.0));

  Image image = drawAndRead(mesh, "mesh-moved");
  EXPECT_FALSE(image.covered(0.0, 0.0));
  EXPECT_EQ(image.at(1.0, 0.0)[1], 255);
  EXPECT_EQ(image.red(1.0, 0.0), 0);
  EXPECT_TRUE(Matrix(GL_MODELVIEW_MATRIX).isIdentity());

  // With ignoreColor the caller's colour stays in force.
  glColor3d(0.0, 0.0, 1.0);
  mesh.setIgnoreColor(true);
  image = drawAndRead(mesh, "mesh-caller-colour");
  EXPECT_EQ(image.at(1.0, 0.0)[2], 255);
  EXPECT_EQ(image.at(1.0, 0.0)[1], 0);
}

// Under a light shining along -z, a face lit by its own face normal is bright while
// one lit by vertex normals across the light gets only the ambient term.
TEST_F(MeshGLTest, FacesDrawFlatWhenTheirFirstVertexHasNoNormal) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);

  Mesh mesh;
  // Flat: the first vertex has no normal, so the sideways normals of the others are unused.
  addSquare(mesh, -1.5, -1.5, -0.5, -0.5, VectorZero, VectorX);
  // Smooth: every vertex normal lies across the light.
  addSquare(mesh, 0.5, 0.5, 1.5, 1.5, VectorX, VectorX);
  const Image image = drawAndRead(mesh, "mesh-lit");
  glDisable(GL_LIGHT0);

  // Ambient 0.2 * 0.2 plus diffuse 0.8 for the flat face, 0.04 alone for the smooth one.
  EXPECT_NEAR(image.red(-1.0, -1.0), 214, 3);
  EXPECT_NEAR(image.red(1.0, 1.0), 10, 3);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(MeshGLTest, HelixTubeSeenAlongItsAxisCoversTheCoil) {
  const VekPath3DHelix helix(VectorZero, VectorZ * 2.0, 1.0, 1.0, 0.0);
  const ReferenceCountPtr<VekShape> tube = buildTube(helix, 0.25, 8, 16, false);
  ASSERT_TRUE(tube);
  tube->setColor(VekColor(1.0, 1.0, 1.0, 1.0));
  glClear(GL_COLOR_BUFFER_BIT);
  tube->draw();
  glFinish();
  const Image image = read("mesh-helix");

  for (int k = 0; k < 16; ++k) {
    const double angle = 2.0 * kPi * k / 16.0 + 0.1;
    EXPECT_TRUE(image.covered(std::cos(angle), std::sin(angle))) << "angle " << angle;
    EXPECT_FALSE(image.covered(0.6 * std::cos(angle), 0.6 * std::sin(angle))) << angle;
    EXPECT_FALSE(image.covered(1.4 * std::cos(angle), 1.4 * std::sin(angle))) << angle;
  }
  EXPECT_FALSE(image.covered(0.0, 0.0));
}

}  // namespace
