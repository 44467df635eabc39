// Display lists and the prepared geometry of the shapes, drawn for real: every primitive drawn
// from its list gives the very pixels, colour and depth, that its GLUT, GLU or immediate-mode
// calls give when issued directly, also after its parameters change.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GLTestSupport.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/VekDisplayList.h"

namespace {

constexpr int kSize = 128;

struct Pixels {
  std::vector<unsigned char> rgb;
  std::vector<float> depth;
};

// Lit, depth-tested and smooth, as the renderers draw: normals and depths both show in the
// pixels, so a face drawn with another normal or at another depth changes them.
void setUpView() {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2.0, 2.0, -2.0, 2.0, -4.0, 4.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat position[] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void tearDownView() {
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_NORMALIZE);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, gltest::windowSize(), gltest::windowSize());
}

Pixels drawAndRead(const std::function<void()>& draw) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  return {gltest::readRGB(0, 0, kSize, kSize), gltest::readDepth(0, 0, kSize, kSize)};
}

// The shape's own drawing, against its geometry issued directly under the same placement and
// colour; every pixel's colour and depth must agree.
void expectSamePixels(VekShape& shape, const std::function<void()>& direct,
                      const std::string& label) {
  const Pixels prepared = drawAndRead([&] { shape.draw(); });
  const Pixels expected = drawAndRead([&] {
    glPushMatrix();
    shape.transformation().glMultMatrix();
    shape.color().glColor();
    direct();
    glPopMatrix();
  });
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label;
  int covered = 0;
  for (std::size_t i = 0; i < expected.depth.size(); ++i) covered += expected.depth[i] < 1.0f;
  EXPECT_GT(covered, 100) << label << ": the case draws too little to tell anything";
  EXPECT_EQ(prepared.depth, expected.depth) << label << ": depth differs";
  if (prepared.rgb != expected.rgb || prepared.depth != expected.depth) {
    ADD_FAILURE() << label << ": "
                  << gltest::saveFailureImages(gltest::failureName(label), prepared.rgb,
                                               expected.rgb, kSize, kSize);
  }
}

void gluSolidCylinder(double base, double top, double height, int slices, int stacks, int loops) {
  GLUquadric* quadric = gluNewQuadric();
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluCylinder(quadric, base, top, height, slices, stacks);
  gluQuadricOrientation(quadric, GLU_INSIDE);
  gluDisk(quadric, 0.0, base, slices, loops);
  if (top > 0.0) {
    glTranslatef(0.0f, 0.0f, static_cast<GLfloat>(height));
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    gluDisk(quadric, 0.0, top, slices, loops);
  }
  gluDeleteQuadric(quadric);
}

void gluWireCylinder(double radius, double height, int slices, int stacks) {
  GLUquadric* quadric = gluNewQuadric();
  gluQuadricDrawStyle(quadric, GLU_SILHOUETTE);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluCylinder(quadric, radius, radius, height, slices, stacks);
  gluDeleteQuadric(quadric);
}

// The faces of the mesh in immediate mode: flat faces (zero normal on their first vertex)
// take the face normal, the others each vertex's own.
void issueMesh(const Mesh& mesh) {
  const auto face = [](std::vector<const MeshVertex*> corners, const Vector& normal) {
    const bool flat = corners[0]->normal == VectorZero;
    if (flat) normal.glNormal();
    for (const MeshVertex* corner : corners) {
      if (!flat) corner->normal.glNormal();
      corner->texCoord.glTexCoord();
      corner->position.glVertex();
    }
  };
  glBegin(GL_TRIANGLES);
  for (const MeshTriangle& t : mesh.triangles()) {
    face({t.vertexA(), t.vertexB(), t.vertexC()}, t.normal());
  }
  glEnd();
  glBegin(GL_QUADS);
  for (const MeshQuad& q : mesh.quads()) {
    face({q.vertexA(), q.vertexB(), q.vertexC(), q.vertexD()}, q.normal());
  }
  glEnd();
}

// A square pyramid over [-1, 1]^2 at z = -0.5 with its apex at z = 1: a flat quad base and
// four sides with normals of their own at each corner.
void addPyramid(Mesh& mesh) {
  const Vector corners[4] = {{-1, -1, -0.5}, {1, -1, -0.5}, {1, 1, -0.5}, {-1, 1, -0.5}};
  const Vector apex(0.0, 0.0, 1.0);
  std::size_t base[4];
  for (int i = 0; i < 4; ++i) base[i] = mesh.addVertex({corners[i], VectorZero, VectorZero});
  mesh.addQuad(mesh.vertex(base[0]), mesh.vertex(base[3]), mesh.vertex(base[2]),
               mesh.vertex(base[1]));
  for (int i = 0; i < 4; ++i) {
    const Vector& a = corners[i];
    const Vector& b = corners[(i + 1) % 4];
    const std::size_t first = mesh.addVertex({a, a + Vector(0, 0, 0.7), VectorZero});
    mesh.addVertex({b, b + Vector(0, 0, 0.7), VectorZero});
    mesh.addVertex({apex, Vector(0, 0, 1), VectorZero});
    mesh.addTriangle(mesh.vertex(first), mesh.vertex(first + 1), mesh.vertex(first + 2));
  }
}

class VekDisplayListGLTest : public ::testing::Test {
 protected:
  void SetUp() override { setUpView(); }
  void TearDown() override {
    tearDownView();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

TEST_F(VekDisplayListGLTest, EveryPrimitiveDrawsTheSamePixelsAsItsDirectCalls) {
  const Matrix tilted = matrixRotate(Vector(1.0, 0.4, 0.2), 35.0);
  GlutSphere sphere(true, 1.5, 15, 15);
  GlutCube cube(true, 2.0);
  GlutCylinder cylinder(true, 1.0, 2.0, 15, 10, 5);
  GlutCone cone(true, 1.2, 2.0, 15, 10, true);
  GlutTorus torus(true, 0.4, 1.2, 10, 16);
  Mesh mesh;
  addPyramid(mesh);
  const Matrix standing = matrixTranslate(Vector(0.0, 0.0, -1.0)) * tilted;
  for (VekShape* shape : std::initializer_list<VekShape*>{&sphere, &cube, &torus, &mesh}) {
    shape->setTransformation(tilted);
  }
  cylinder.setTransformation(standing);
  cone.setTransformation(standing);
  sphere.setColor(VekColor(1.0, 0.3, 0.1, 1.0));
  cube.setColor(VekColor(0.2, 0.6, 1.0, 1.0));
  cylinder.setColor(VekColor(0.3, 1.0, 0.4, 1.0));
  cone.setColor(VekColor(1.0, 0.9, 0.2, 1.0));
  torus.setColor(VekColor(0.8, 0.4, 1.0, 1.0));
  mesh.setColor(VekColor(0.9, 0.9, 0.9, 1.0));

  // Each row first changes its shape (or leaves it), then names the calls it must now equal.
  // The rows after a shape's first change what the geometry depends on, so a list that is
  // not compiled again shows the old geometry.
  struct Case {
    const char* label;
    VekShape& shape;
    std::function<void()> change;
    std::function<void()> direct;
  };
  const auto keep = [] {};
  const Case cases[] = {
      {"sphere", sphere, keep, [] { glutSolidSphere(1.5, 15, 15); }},
      {"sphere, radius", sphere, [&] { sphere.setRadius(1.2); },
       [] { glutSolidSphere(1.2, 15, 15); }},
      {"sphere, slices and stacks", sphere,
       [&] {
         sphere.setSlices(7);
         sphere.setStacks(5);
       },
       [] { glutSolidSphere(1.2, 7, 5); }},
      {"sphere, wire", sphere, [&] { sphere.setSolid(false); }, [] { glutWireSphere(1.2, 7, 5); }},
      {"cube", cube, keep, [] { glutSolidCube(2.0); }},
      {"cube, size", cube, [&] { cube.setSize(1.5); }, [] { glutSolidCube(1.5); }},
      {"cube, wire", cube, [&] { cube.setSolid(false); }, [] { glutWireCube(1.5); }},
      {"cylinder", cylinder, keep, [] { gluSolidCylinder(1.0, 1.0, 2.0, 15, 10, 5); }},
      {"cylinder, height and slices", cylinder,
       [&] {
         cylinder.setHeight(1.5);
         cylinder.setSlices(9);
       },
       [] { gluSolidCylinder(1.0, 1.0, 1.5, 9, 10, 5); }},
      {"cylinder, radius", cylinder, [&] { cylinder.setRadius(0.7); },
       [] { gluSolidCylinder(0.7, 0.7, 1.5, 9, 10, 5); }},
      {"cylinder, wire", cylinder, [&] { cylinder.setSolid(false); },
       [] { gluWireCylinder(0.7, 1.5, 9, 10); }},
      {"cone", cone, keep, [] { gluSolidCylinder(1.2, 0.0, 2.0, 15, 10, 10); }},
      {"cone, base", cone, [&] { cone.setBase(0.8); },
       [] { gluSolidCylinder(0.8, 0.0, 2.0, 15, 10, 10); }},
      {"cone, wire", cone, [&] { cone.setSolid(false); }, [] { glutWireCone(0.8, 2.0, 15, 10); }},
      {"torus", torus, keep, [] { glutSolidTorus(0.4, 1.2, 10, 16); }},
      {"torus, radii and rings", torus,
       [&] {
         torus.setInnerRadius(0.5);
         torus.setOuterRadius(1.0);
         torus.setRings(9);
       },
       [] { glutSolidTorus(0.5, 1.0, 10, 9); }},
      {"torus, wire", torus, [&] { torus.setSolid(false); },
       [] { glutWireTorus(0.5, 1.0, 10, 9); }},
      {"mesh", mesh, keep, [&] { issueMesh(mesh); }},
      {"mesh, vertices added", mesh,
       [&] {
         mesh.addVertex({{-1.5, -1.5, 1.5}, VectorZero, VectorZero});
         mesh.addVertex({{1.5, -1.5, 1.5}, VectorZero, VectorZero});
         mesh.addVertex({{-1.5, 0.0, 1.5}, VectorZero, VectorZero});
       },
       [&] { issueMesh(mesh); }},
      {"mesh, a triangle over them", mesh,
       [&] {
         const std::size_t last = mesh.vertices().size() - 1;
         mesh.addTriangle(mesh.vertex(last - 2), mesh.vertex(last - 1), mesh.vertex(last));
       },
       [&] { issueMesh(mesh); }},
      {"mesh, a quad over them", mesh,
       [&] {
         const std::size_t last = mesh.vertices().size() - 1;
         const std::size_t d = mesh.addVertex({{1.5, 0.0, 1.5}, VectorZero, VectorZero});
         mesh.addQuad(mesh.vertex(last - 1), mesh.vertex(d), mesh.vertex(last),
                      mesh.vertex(last - 2));
       },
       [&] { issueMesh(mesh); }},
  };
  for (const Case& c : cases) {
    c.change();
    expectSamePixels(c.shape, c.direct, c.label);
    // Drawn again, from the list compiled by the first draw.
    expectSamePixels(c.shape, c.direct, std::string(c.label) + ", again");
  }
}

TEST_F(VekDisplayListGLTest, ListsAreOwnedDeletedAndMovedWithTheirOwner) {
  GLuint name = 0;
  {
    VekDisplayList list;
    EXPECT_FALSE(list.ready());
    ASSERT_TRUE(list.compile([] { glutSolidSphere(1.0, 8, 8); }));
    ASSERT_TRUE(list.ready());
    name = list.name();
    EXPECT_TRUE(glIsList(name));

    VekDisplayList moved(std::move(list));
    EXPECT_EQ(list.name(), 0u);
    EXPECT_FALSE(list.ready());
    EXPECT_EQ(moved.name(), name);
    EXPECT_TRUE(moved.ready());

    // Assigned over, a list gives up the one it held.
    VekDisplayList other;
    ASSERT_TRUE(other.compile([] { glutSolidCube(1.0); }));
    const GLuint otherName = other.name();
    other = std::move(moved);
    EXPECT_FALSE(glIsList(otherName));
    EXPECT_EQ(other.name(), name);
    EXPECT_TRUE(glIsList(name));
  }
  EXPECT_FALSE(glIsList(name));
}

// Geometry is compiled once for each kind and parameters, however many shapes draw it, and
// again when a shape's parameters change; the list goes with its last user.
TEST_F(VekDisplayListGLTest, GeometryIsCompiledOnceForEachKindAndParameters) {
  int compiled = 0;
  const auto issue = [&compiled] {
    ++compiled;
    glutSolidCube(1.0);
  };
  GLuint shared = 0;
  GLuint changed = 0;
  {
    VekPreparedGeometry first, second, other;
    first.draw("cube", {1.0, 2.0}, issue);
    second.draw("cube", {1.0, 2.0}, issue);
    first.draw("cube", {1.0, 2.0}, issue);
    EXPECT_EQ(compiled, 1);
    shared = first.listName();
    EXPECT_NE(shared, 0u);
    EXPECT_EQ(second.listName(), shared);

    second.draw("cube", {1.0, 3.0}, issue);
    EXPECT_EQ(compiled, 2);
    changed = second.listName();
    EXPECT_NE(changed, shared);
    other.draw("box", {1.0, 2.0}, issue);
    EXPECT_EQ(compiled, 3);
    EXPECT_NE(other.listName(), shared);
    EXPECT_TRUE(glIsList(shared));
  }
  EXPECT_FALSE(glIsList(shared));
  EXPECT_FALSE(glIsList(changed));
  // Compiled again once the last user let it go.
  VekPreparedGeometry again;
  again.draw("cube", {1.0, 2.0}, issue);
  EXPECT_EQ(compiled, 4);
}

// A shape drawn while the caller compiles a list of its own cannot open a second list, and a
// call of its own list would only refer to one that may change or go: its geometry goes
// straight into the caller's list, which then draws it whole whatever the shape does later.
TEST_F(VekDisplayListGLTest, ShapeDrawnWhileAListCompilesGoesIntoThatList) {
  GlutSphere fresh(true, 1.5, 15, 15);
  GlutSphere drawn(true, 1.5, 15, 15);
  for (GlutSphere* sphere : {&fresh, &drawn}) sphere->setColor(VekColor(1.0, 0.3, 0.1, 1.0));
  drawn.draw();
  VekDisplayList withFresh, withDrawn;
  ASSERT_TRUE(withFresh.compile([&] { fresh.draw(); }));
  ASSERT_TRUE(withDrawn.compile([&] { drawn.draw(); }));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Changed, the spheres let their lists go.
  fresh.setRadius(1.0);
  drawn.setRadius(1.0);
  expectSamePixels(
      fresh, [] { glutSolidSphere(1.0, 15, 15); }, "fresh sphere changed");
  expectSamePixels(
      drawn, [] { glutSolidSphere(1.0, 15, 15); }, "drawn sphere changed");

  const Pixels direct = drawAndRead([&] {
    drawn.color().glColor();
    glutSolidSphere(1.5, 15, 15);
  });
  for (const VekDisplayList* outer : {&withFresh, &withDrawn}) {
    const Pixels fromOuter = drawAndRead([&] { outer->call(); });
    EXPECT_EQ(fromOuter.rgb, direct.rgb);
    EXPECT_EQ(fromOuter.depth, direct.depth);
  }
}

// Lists belong to the context that compiled them: in a second window's context the shape
// compiles its geometry again, and an owner does not delete a list of another context.
TEST_F(VekDisplayListGLTest, AnotherContextGetsItsOwnList) {
  GlutSphere sphere(true, 1.5, 15, 15);
  sphere.setColor(VekColor(1.0, 0.3, 0.1, 1.0));
  sphere.draw();
  VekDisplayList first;
  ASSERT_TRUE(first.compile([] { glutSolidCube(1.0); }));
  const GLuint firstName = first.name();

  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(kSize, kSize);
  const int second = glutCreateWindow("tarnel display list test");
  setUpView();
  EXPECT_FALSE(first.ready());
  expectSamePixels(
      sphere, [] { glutSolidSphere(1.5, 15, 15); }, "sphere in a second context");
  {
    VekDisplayList there;
    ASSERT_TRUE(there.compile([] { glutSolidCube(1.0); }));
    // Owned by the first window's context: leaving it here must not delete "there"'s list,
    // whatever names the two contexts gave out.
    first.reset();
    EXPECT_TRUE(glIsList(there.name()));
  }
  tearDownView();
  glutDestroyWindow(second);
  glutSetWindow(gltest::window());
  setUpView();
  EXPECT_TRUE(glIsList(firstName));
  expectSamePixels(
      sphere, [] { glutSolidSphere(1.5, 15, 15); }, "sphere back in the first");
}

}  // namespace
