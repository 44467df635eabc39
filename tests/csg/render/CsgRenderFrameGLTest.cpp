// The frame the renderers run in: the matrix-stack workaround.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "csg/render/CsgRenderFrame.h"
#include "tests/csg/render/CsgTestView.h"

namespace {

// Calls touchMatrixStacks with the projection stack current and checks that both matrices survive
// and the modelview stack ends up current.
class CsgRenderFrameGLTest : public ::testing::Test {
 protected:
  void SetUp() override { csgview::setUpView(); }
};

TEST_F(CsgRenderFrameGLTest, TouchMatrixStacksLeavesTheMatrices) {
  glMatrixMode(GL_MODELVIEW);
  // Shifts the matrix away from the fixture's, so that merely reloading the set-up view would be
  // noticed.
  glTranslated(0.25, -0.5, 1.0);
  GLdouble modelview[16], projection[16], after[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // Makes the mode check below meaningful: the call itself has to switch to GL_MODELVIEW.
  glMatrixMode(GL_PROJECTION);
  touchMatrixStacks();
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  // Exact equality, since the entries must come back unrounded.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelview[i]);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);
}

}  // namespace
