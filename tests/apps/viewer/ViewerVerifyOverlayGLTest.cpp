// The Verify command's overlay on a real context: the disagreeing pixels in their verdict
// colours over the scene, every other pixel left as drawn, all GL state left as found, and
// the overlay gone for good once the frame is another one.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/viewer/ViewerVerifyOverlay.h"
#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using V = CsgPixelVerdict;

// A 3 x 2 verdict image, rows bottom-up: one pixel of each verdict the overlay marks, and
// three it leaves to the scene.
CsgVerifyResult sixVerdicts() {
  CsgVerifyResult result;
  result.width = 3;
  result.height = 2;
  result.verdicts = {V::missing, V::agree, V::extra, V::wrongDepth, V::unshaded, V::band};
  return result;
}

constexpr unsigned char kGrey = 128;

// The scene the overlay goes over: a grey viewport in the window's lower left corner.
void greyScene() {
  glViewport(0, 0, 64, 64);
  glClearColor(kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<unsigned char> rgb(std::initializer_list<std::vector<unsigned char>> pixels) {
  std::vector<unsigned char> bytes;
  for (const auto& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

const std::vector<unsigned char> kMarked = rgb({{255, 0, 0},
                                                {kGrey, kGrey, kGrey},
                                                {255, 255, 0},
                                                {0, 255, 255},
                                                {255, 0, 255},
                                                {kGrey, kGrey, kGrey}});
const std::vector<unsigned char> kUntouched(18, kGrey);

// Whether the pixels read equal the ones expected; a failure leaves the image read.
::testing::AssertionResult showsPixels(const std::vector<unsigned char>& expected,
                                       const std::string& what) {
  const std::vector<unsigned char> read = gltest::readRGB(0, 0, 3, 2);
  if (read == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": "
         << gltest::saveFailureImages(gltest::failureName(what), read, expected, 3, 2);
}

TEST(ViewerVerifyOverlayGLTest, MarksTheDisagreeingPixelsAndKeepsTheState) {
  const Matrix view = matrixScale(2.0);
  const VekShapes tree;
  ViewerVerifyOverlay overlay;
  overlay.set(sixVerdicts(), view, &tree, 4);
  greyScene();
  gltest::setUnusualState();
  const gltest::GLStateSnapshot before = gltest::GLStateSnapshot::takeWide();
  overlay.draw(view, &tree, 4);
  EXPECT_TRUE(gltest::stateKept(before));
  gltest::clearUnusualState();
  EXPECT_TRUE(showsPixels(kMarked, "marked"));
  // The same frame again: the overlay stays.
  greyScene();
  overlay.draw(view, &tree, 4);
  EXPECT_TRUE(showsPixels(kMarked, "again"));
  EXPECT_TRUE(overlay.shown());
}

// Another view, tree or algorithm draws nothing and takes the overlay down, so that coming
// back to the frame it was made for does not bring it back.
TEST(ViewerVerifyOverlayGLTest, AnotherFrameTakesItDown) {
  const VekShapes trees[2];
  const Matrix view = matrixScale(2.0);
  const VekShape* tree = &trees[0];
  struct Case {
    const char* what;
    Matrix view;
    const VekShape* tree;
    int mode;
  };
  const Case cases[] = {
      {"view", matrixScale(3.0), tree, 4}, {"tree", view, &trees[1], 4}, {"mode", view, tree, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerVerifyOverlay overlay;
    overlay.set(sixVerdicts(), view, tree, 4);
    greyScene();
    overlay.draw(c.view, c.tree, c.mode);
    EXPECT_TRUE(showsPixels(kUntouched, std::string(c.what) + ".changed"));
    EXPECT_FALSE(overlay.shown());
    overlay.draw(view, tree, 4);
    EXPECT_TRUE(showsPixels(kUntouched, std::string(c.what) + ".back"));
  }
}

}  // namespace
