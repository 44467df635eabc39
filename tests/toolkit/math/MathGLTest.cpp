// Tests of the maths types' OpenGL calls: matrices in and out of GL, orthographic volumes and
// vectors as vertices, normals and texture coordinates.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/GLTestSupport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/math/VekOrtho.h"

namespace {

// GL implementations may keep matrices in single precision.
constexpr double kFloatTolerance = 1e-6;

::testing::AssertionResult near(const Matrix& actual, const Matrix& expected) {
  for (int i = 0; i < 16; ++i) {
    // Written as a negated comparison so that a NaN element fails; any comparison with NaN is
    // false.
    if (!(std::fabs(actual[i] - expected[i]) <= kFloatTolerance)) {
      return ::testing::AssertionFailure()
             << "element " << i << " is " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Swaps rows and columns in the column-by-column storage: element 1 moves to element 4 and the
// diagonal stays.
Matrix transposed(const Matrix& m) {
  Matrix t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t[4 * c + r] = m[4 * r + c];
  }
  return t;
}

// Saves both matrix stacks around a test, so a test may load what it likes. SetUp and TearDown
// finish with the model-view matrix current. A GL context must be current before SetUp runs.
class MathGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  void TearDown() override {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // GL keeps an error flag until it is read, so this one check covers the calls of the whole
    // test, including the pops above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

TEST_F(MathGLTest, MatricesLoadAndReadBack) {
  // Scale, rotation and translation together make the matrix unsymmetric, so a transposed load or
  // read would show.
  const Matrix m = matrixScale(Vector(0.5, 2, 4)) * matrixRotate(Vector(1, 2, 3), 40) *
                   matrixTranslate(Vector(1, -2, 3));
  glMatrixMode(GL_MODELVIEW);
  m.glLoadMatrix();
  EXPECT_TRUE(near(Matrix(GL_MODELVIEW_MATRIX), m));

  Matrix p = m;
  // Gives the bottom row (0, 0, -1, 0), as in a perspective projection, so the round trip is not
  // limited to affine matrices.
  p[11] = -1;
  p[15] = 0;
  glMatrixMode(GL_PROJECTION);
  p.glLoadMatrix();
  glMatrixMode(GL_MODELVIEW);
  EXPECT_TRUE(near(Matrix(GL_PROJECTION_MATRIX), p));
}

TEST_F(MathGLTest, GLMultiplicationMatchesTheProductOrder) {
  const Matrix a = matrixScale(Vector(2, 3, 4));
  const Matrix b = matrixRotate(VectorZ, 30) * matrixTranslate(Vector(1, 2, 3));
  glMatrixMode(GL_MODELVIEW);
  // GL multiplies on the right, so the matrix multiplied last applies first.
  b.glLoadMatrix();
  // GL now holds b times a in its column-vector terms. In this class the left operand applies
  // first, so the same matrix is written a * b.
  a.glMultMatrix();
  EXPECT_TRUE(near(Matrix(GL_MODELVIEW_MATRIX), a * b));
}

// matrixRotate turns the opposite way from GL for the same angle. The transpose of a rotation is
// its inverse, so transposing the matrix and negating the angle must both give GL's result.
TEST_F(MathGLTest, RotationIsTheTransposeOfGlRotate) {
  const Vector axis(1, -2, 0.5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotated(35, axis.x, axis.y, axis.z);
  const Matrix gl(GL_MODELVIEW_MATRIX);
  EXPECT_TRUE(near(gl, transposed(matrixRotate(axis, 35))));
  EXPECT_TRUE(near(gl, matrixRotate(axis, -35)));
}

TEST_F(MathGLTest, OrthoLoadsTheProjectionAndLeavesModelViewCurrent) {
  VekOrtho ortho;
  ortho.left = -2;
  ortho.right = 6;
  ortho.bottom = -1;
  ortho.top = 3;
  ortho.zNear = 1;
  ortho.zFar = 5;
  // Starting in projection mode makes the mode check below meaningful: set itself has to switch to
  // the model-view matrix.
  glMatrixMode(GL_PROJECTION);
  ortho.set();
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  Matrix expected;
  // The scales are 2 over the extent: 2 / (6 - -2) in x. The offsets are minus the sum of the
  // bounds over the extent, so x gets -(6 - 2) / 8 = -0.5 and z gets -(5 + 1) / 4 = -1.5.
  expected[0] = 2.0 / 8;
  expected[5] = 2.0 / 4;
  expected[10] = -2.0 / 4;
  expected[12] = -0.5;
  expected[13] = -0.5;
  expected[14] = -1.5;
  EXPECT_TRUE(near(Matrix(GL_PROJECTION_MATRIX), expected));
}

// The shorter side spans -1 to 1 and the longer one grows in proportion, so 200 x 100 reaches 2
// sideways. A zero width or height falls back to the square volume, which avoids a division by
// zero.
TEST_F(MathGLTest, FitAspectSpansTheShorterSide) {
  const struct {
    int width;
    int height;
    double horizontal;
    double vertical;
  } cases[] = {
      {200, 100, 2, 1}, {100, 200, 1, 2}, {100, 100, 1, 1}, {0, 50, 1, 1}, {50, 0, 1, 1},
  };
  for (const auto& c : cases) {
    VekOrtho ortho;
    ortho.zNear = -3;
    ortho.zFar = 7;
    ortho.fitAspect(c.width, c.height);
    EXPECT_EQ(ortho.left, -c.horizontal) << c.width << "x" << c.height;
    EXPECT_EQ(ortho.right, c.horizontal) << c.width << "x" << c.height;
    EXPECT_EQ(ortho.bottom, -c.vertical) << c.width << "x" << c.height;
    EXPECT_EQ(ortho.top, c.vertical) << c.width << "x" << c.height;
    EXPECT_EQ(ortho.zNear, -3);
    EXPECT_EQ(ortho.zFar, 7);
    // Element 0 is 2 / (right - left), or 1 / horizontal. Reading it from GL shows that fitAspect
    // also loads the projection and does not just set the bounds.
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[0], 1 / c.horizontal, kFloatTolerance);
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[5], 1 / c.vertical, kFloatTolerance);
  }
}

TEST_F(MathGLTest, VectorsSetNormalAndTextureCoordinates) {
  Vector(0.25, -0.5, 0.75).glNormal();
  GLdouble normal[3] = {};
  glGetDoublev(GL_CURRENT_NORMAL, normal);
  EXPECT_NEAR(normal[0], 0.25, kFloatTolerance);
  EXPECT_NEAR(normal[1], -0.5, kFloatTolerance);
  EXPECT_NEAR(normal[2], 0.75, kFloatTolerance);

  Vector(1, 2, 3).glTexCoord();
  GLdouble texCoord[4] = {};
  glGetDoublev(GL_CURRENT_TEXTURE_COORDS, texCoord);
  EXPECT_NEAR(texCoord[0], 1, kFloatTolerance);
  EXPECT_NEAR(texCoord[1], 2, kFloatTolerance);
  EXPECT_NEAR(texCoord[2], 3, kFloatTolerance);
  // GL sets the fourth texture coordinate to 1 when three are given.
  EXPECT_NEAR(texCoord[3], 1, kFloatTolerance);
}

TEST_F(MathGLTest, VectorsDrawVertices) {
  const int size = 64;
  glViewport(0, 0, size, size);
  // Saves the enables, the current colour and the clear colour changed below. The viewport is not
  // among these groups, which is why it is set back by hand after the read.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  VekOrtho().set();
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // A white quad over the right half of the unit volume, its depth inside the volume.
  glColor3d(1, 1, 1);
  glBegin(GL_QUADS);
  Vector(0, -1, 0.5).glVertex();
  Vector(1, -1, 0.5).glVertex();
  Vector(1, 1, 0.5).glVertex();
  Vector(0, 1, 0.5).glVertex();
  glEnd();
  glPopAttrib();
  const std::vector<unsigned char> rgb = gltest::readRGB(0, 0, size, size);
  glViewport(0, 0, gltest::kWindowSize, gltest::kWindowSize);

  int wrong = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The quad's edge at x = 0 maps to window x = 32, between the centres of columns 31 and 32,
      // so no pixel is ambiguous.
      const unsigned char expected = x >= size / 2 ? 255 : 0;
      for (int k = 0; k < 3; ++k) wrong += rgb[3 * (y * size + x) + k] != expected;
    }
  }
  // The streamed message is evaluated on failure alone, so saveFailureImage is not called when the
  // pixels match.
  EXPECT_EQ(wrong, 0) << gltest::saveFailureImage("MathGLTest_vertices", rgb, size, size);
}

}  // namespace
