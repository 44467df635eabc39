// Colours, materials, lights and the light model set in a real GL context and read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/GLTestSupport.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekLight.h"
#include "toolkit/color/VekLightModel.h"
#include "toolkit/color/VekMaterial.h"

namespace {

// Every test restores the GL state it found, so tests do not see each other's lights.
class ColorGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    glPopAttrib();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

// GL keeps material and light values as floats, so values read back are the float roundings.
void expectColorNear(const VekColor& actual, const VekColor& expected) {
  EXPECT_NEAR(actual.red(), expected.red(), 1e-6);
  EXPECT_NEAR(actual.green(), expected.green(), 1e-6);
  EXPECT_NEAR(actual.blue(), expected.blue(), 1e-6);
  EXPECT_NEAR(actual.alpha(), expected.alpha(), 1e-6);
}

TEST_F(ColorGLTest, ClearColourIsSetReadBackAndDrawn) {
  VekColor(0.25, 0.5, 0.75, 0.5).glClearColor();
  const VekColor read(true);
  // Red, green and blue come from the clear value; alpha stays 1.
  expectColorNear(read, VekColor(0.25, 0.5, 0.75, 1.0));
  expectColorNear(VekColor(false), VekColor(0.0, 0.0, 0.0, 1.0));

  glClear(GL_COLOR_BUFFER_BIT);
  const std::vector<unsigned char> pixel = gltest::readRGB(10, 10, 1, 1);
  // 8-bit channels: 0.25, 0.5 and 0.75 round to 64, 128 and 191 give or take one step.
  EXPECT_NEAR(pixel[0], 64, 1);
  EXPECT_NEAR(pixel[1], 128, 1);
  EXPECT_NEAR(pixel[2], 191, 1);
}

TEST_F(ColorGLTest, CurrentColour) {
  VekColor(0.125, 0.25, 0.5, 0.75).glColor();
  GLdouble current[4] = {0, 0, 0, 0};
  glGetDoublev(GL_CURRENT_COLOR, current);
  EXPECT_NEAR(current[0], 0.125, 1e-6);
  EXPECT_NEAR(current[1], 0.25, 1e-6);
  EXPECT_NEAR(current[2], 0.5, 1e-6);
  EXPECT_NEAR(current[3], 0.75, 1e-6);
}

TEST_F(ColorGLTest, MaterialRoundTrip) {
  const VekMaterial written(VekColor(0.1, 0.2, 0.3, 0.4), VekColor(0.5, 0.6, 0.7, 0.8),
                            VekColor(0.9, 0.8, 0.7, 0.6), VekColor(0.05, 0.15, 0.25, 0.35), 42.0f,
                            GL_FRONT_AND_BACK);
  written.set();
  for (const GLenum face : {GLenum{GL_FRONT}, GLenum{GL_BACK}, GLenum{GL_FRONT_AND_BACK}}) {
    const VekMaterial read(face, true);
    EXPECT_EQ(read.face, face);
    expectColorNear(read.ambient, written.ambient);
    expectColorNear(read.diffuse, written.diffuse);
    expectColorNear(read.specular, written.specular);
    expectColorNear(read.emission, written.emission);
    EXPECT_FLOAT_EQ(read.shininess, 42.0f);
  }
}

TEST_F(ColorGLTest, FrontAndBackMaterialReadsTheFront) {
  VekMaterial front(GL_FRONT);
  front.diffuse = VekColor(1.0, 0.0, 0.0, 1.0);
  front.set();
  VekMaterial back(GL_BACK);
  back.diffuse = VekColor(0.0, 0.0, 1.0, 1.0);
  back.set();
  expectColorNear(VekMaterial(GL_FRONT_AND_BACK, true).diffuse, front.diffuse);
  expectColorNear(VekMaterial(GL_BACK, true).diffuse, back.diffuse);
}

TEST_F(ColorGLTest, LightRoundTrip) {
  VekLight written(GL_LIGHT3);
  written.enabled = true;
  written.ambient = VekColor(0.1, 0.2, 0.3, 0.4);
  written.diffuse = VekColor(0.5, 0.6, 0.7, 0.8);
  written.specular = VekColor(0.9, 0.8, 0.7, 0.6);
  written.position = Vector(1.0, 2.0, 3.0);
  written.spotDirection = Vector(0.0, 1.0, 0.0);
  written.spotExponent = 4.0f;
  written.spotCutoff = 30.0f;
  written.constant = 2.0f;
  written.linear = 0.5f;
  written.quadratic = 0.25f;
  written.set();

  const VekLight read(GL_LIGHT3, true);
  EXPECT_TRUE(read.enabled);
  expectColorNear(read.ambient, written.ambient);
  expectColorNear(read.diffuse, written.diffuse);
  expectColorNear(read.specular, written.specular);
  EXPECT_EQ(read.position, written.position);
  EXPECT_EQ(read.spotDirection, written.spotDirection);
  EXPECT_EQ(read.spotExponent, 4.0f);
  EXPECT_EQ(read.spotCutoff, 30.0f);
  EXPECT_EQ(read.constant, 2.0f);
  EXPECT_EQ(read.linear, 0.5f);
  EXPECT_EQ(read.quadratic, 0.25f);

  written.enabled = false;
  written.set();
  EXPECT_FALSE(VekLight(GL_LIGHT3, true).enabled);
}

TEST_F(ColorGLTest, DirectionalLightBecomesPositionalWhenSetAgain) {
  const GLfloat directional[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  glLightfv(GL_LIGHT2, GL_POSITION, directional);
  const VekLight read(GL_LIGHT2, true);
  EXPECT_EQ(read.position, Vector(0.0, 1.0, 0.0));
  read.set();
  GLfloat position[4] = {0, 0, 0, 0};
  glGetLightfv(GL_LIGHT2, GL_POSITION, position);
  EXPECT_EQ(position[1], 1.0f);
  EXPECT_EQ(position[3], 1.0f);
}

TEST_F(ColorGLTest, LightModelRoundTrip) {
  VekLightModel written;
  written.setAmbient(0.1f, 0.2f, 0.3f, 0.4f);
  written.setLocalViewer(true);
  written.setTwoSide(true);
  const VekLightModel read(true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read.ambient[i], written.ambient[i]) << i;
  EXPECT_TRUE(read.localViewer);
  EXPECT_TRUE(read.twoSide);

  written.setLocalViewer(false);
  written.setTwoSide(false);
  const VekLightModel cleared(true);
  EXPECT_FALSE(cleared.localViewer);
  EXPECT_FALSE(cleared.twoSide);
  const VekLightModel unread;
  for (float value : unread.ambient) EXPECT_EQ(value, 0.0f);
}

// Draws a full-window quad facing the viewer, lit by the light and material given, and returns
// the centre pixel.
std::vector<unsigned char> drawLitQuad(const VekLight& light, const VekMaterial& material) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  VekLightModel model;
  model.setAmbient(0.0f, 0.0f, 0.0f, 1.0f);
  light.set();
  material.set();
  glBegin(GL_QUADS);
  glNormal3d(0, 0, 1);
  glVertex3d(-1, -1, 0);
  glVertex3d(1, -1, 0);
  glVertex3d(1, 1, 0);
  glVertex3d(-1, 1, 0);
  glEnd();
  return gltest::readRGB(gltest::kWindowSize / 2, gltest::kWindowSize / 2, 1, 1);
}

TEST_F(ColorGLTest, LightAndMaterialShadeAQuad) {
  VekLight light(GL_LIGHT0);
  light.enabled = true;
  light.position = Vector(0.0, 0.0, 1000.0);
  VekMaterial material(GL_FRONT_AND_BACK);
  material.diffuse = VekColor(0.5, 0.25, 0.0, 1.0);

  // GL lights the four corners and interpolates; the light stands far in front of the quad, so
  // at every corner the diffuse term is the material's diffuse colour times a cosine within
  // 1e-6 of 1. One step of tolerance for the 8-bit rounding.
  std::vector<unsigned char> pixel = drawLitQuad(light, material);
  EXPECT_NEAR(pixel[0], 128, 1);
  EXPECT_NEAR(pixel[1], 64, 1);
  EXPECT_NEAR(pixel[2], 0, 1);

  // Disabled, the light adds nothing; emission still shows.
  light.enabled = false;
  material.emission = VekColor(0.0, 0.0, 1.0, 1.0);
  pixel = drawLitQuad(light, material);
  EXPECT_NEAR(pixel[0], 0, 1);
  EXPECT_NEAR(pixel[1], 0, 1);
  EXPECT_NEAR(pixel[2], 255, 1);
}

}  // namespace
