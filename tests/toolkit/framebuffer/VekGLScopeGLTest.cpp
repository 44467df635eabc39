// The GL guards: each scope gives back the matrices, stack depths, attributes and matrix mode
// it found, whatever its body changed.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/GLTestSupport.h"
#include "toolkit/framebuffer/VekGLScope.h"

namespace {

struct Stacks {
  GLint mode = 0;
  GLint modelViewDepth = 0;
  GLint projectionDepth = 0;
  GLfloat modelView[16] = {};
  GLfloat projection[16] = {};

  static Stacks read() {
    Stacks s;
    glGetIntegerv(GL_MATRIX_MODE, &s.mode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    return s;
  }
};

void expectSame(const Stacks& a, const Stacks& b) {
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.modelViewDepth, b.modelViewDepth);
  EXPECT_EQ(a.projectionDepth, b.projectionDepth);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(a.modelView[i], b.modelView[i]) << "model-view " << i;
    EXPECT_EQ(a.projection[i], b.projection[i]) << "projection " << i;
  }
}

class VekGLScopeGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(0.5f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.25f, 0.0f);
  }
};

TEST_F(VekGLScopeGLTest, MatrixScopesGiveBackBothStacks) {
  const Stacks before = Stacks::read();
  {
    const VekMatrixScope current;
    glScalef(2.0f, 2.0f, 2.0f);
    EXPECT_EQ(Stacks::read().modelViewDepth, before.modelViewDepth + 1);
  }
  expectSame(Stacks::read(), before);
  {
    // The pattern of a frame drawn in its own projection: both stacks, the mode moved
    // between them, and the body left in the projection's mode.
    const VekMatrixScope projection(GL_PROJECTION);
    glLoadIdentity();
    const VekMatrixScope modelView(GL_MODELVIEW);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glScalef(3.0f, 3.0f, 3.0f);
  }
  expectSame(Stacks::read(), before);
  {
    // A body that ends in the other mode: the scope still pops its own stack.
    const VekMatrixScope projection(GL_PROJECTION);
    glScalef(3.0f, 3.0f, 3.0f);
    glMatrixMode(GL_MODELVIEW);
  }
  expectSame(Stacks::read(), before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VekGLScopeGLTest, AttributeScopesGiveBackWhatTheyPushed) {
  glDisable(GL_CULL_FACE);
  GLint alignment = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  {
    const VekAttribScope enables(GL_ENABLE_BIT);
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    glEnable(GL_CULL_FACE);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment == 1 ? 8 : 1);
  }
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint after = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &after);
  EXPECT_EQ(after, alignment);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
