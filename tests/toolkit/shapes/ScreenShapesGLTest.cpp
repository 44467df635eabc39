// Fade viewport, histogram and sky sphere drawn into a real frame buffer, and the GL
// state they leave.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/shapes/VekFadeViewport.h"
#include "toolkit/shapes/VekHistogram.h"
#include "toolkit/shapes/VekSkySphere.h"

namespace {

constexpr int kSize = gltest::kWindowSize;
constexpr double kPi = 3.141592653589793;

struct Pixels {
  int width, height;
  std::vector<unsigned char> rgb;

  static Pixels read(int width, int height) {
    return {width, height, gltest::readRGB(0, 0, width, height)};
  }
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
  bool lit(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > 0; }
  void set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
};

class ScreenShapesGLTest : public ::testing::Test {
 protected:
  void SetUp() override { pixelexpect::resetState(); }
  void clearTo(float grey) {
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

TEST_F(ScreenShapesGLTest, FadeViewportFillsAndOutlinesTheViewport) {
  clearTo(0.5f);
  VekFadeViewport fresh;
  fresh.draw();
  const Pixels background = Pixels::read(kSize, kSize);
  const unsigned char grey = background.at(0, 0)[0];
  for (std::size_t i = 0; i < background.rgb.size(); ++i)
    ASSERT_EQ(grey, background.rgb[i]) << "a new fade viewport drew";

  VekFadeViewport fade;
  fade.setColor(VekColor(1.0, 0.0, 0.0, 0.5));
  fade.setOutline(true);
  fade.setOutlineColor(VekColor(0.0, 0.0, 1.0, 1.0));
  glViewport(10, 20, 50, 40);
  fade.draw();
  glViewport(0, 0, kSize, kSize);
  const Pixels actual = Pixels::read(kSize, kSize);
  // Half red over the grey; the driver rounds the blend its own way.
  const unsigned char* inside = actual.at(30, 40);
  EXPECT_NEAR(0.5 * 255 + 0.5 * grey, inside[0], 1.0);
  EXPECT_NEAR(0.5 * grey, inside[1], 1.0);
  Pixels expected = background;
  for (int y = 20; y < 60; ++y)
    for (int x = 10; x < 60; ++x) {
      const bool border = x == 10 || y == 20 || x == 59 || y == 59;
      if (border) {
        expected.set(x, y, 0, 0, 255);
      } else {
        expected.set(x, y, inside[0], inside[1], inside[2]);
      }
    }
  EXPECT_TRUE(pixelexpect::rgbMatches(actual.rgb, expected.rgb, kSize, kSize));
}

// Draws the histogram in a 64 x 64 viewport and returns the rows lit in each pixel
// column.
std::vector<std::vector<int>> histogramColumns(VekHistogram& histogram) {
  glViewport(0, 0, 64, 64);
  histogram.draw();
  glViewport(0, 0, kSize, kSize);
  const Pixels image = Pixels::read(64, 64);
  std::vector<std::vector<int>> columns(64);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y)
      if (image.lit(x, y)) columns[static_cast<std::size_t>(x)].push_back(y);
  return columns;
}

TEST_F(ScreenShapesGLTest, HistogramGraphsTheCounts) {
  // Bins in equal pairs, so the line style is flat between the middles of a pair
  // and the step style flat across each bin.
  const int counts[] = {1, 1, 3, 3, 0, 0, 2, 2};
  for (bool line : {true, false}) {
    SCOPED_TRACE(line ? "line" : "steps");
    clearTo(0.0f);
    VekHistogram histogram;
    histogram.setLine(line);
    histogram.setSize(8);
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < counts[i]; ++k) histogram.addIndex(i);
    const std::vector<std::vector<int>> columns = histogramColumns(histogram);
    const Pixels image = Pixels::read(64, 64);
    EXPECT_EQ(255, image.at(8, 21)[0]);
    EXPECT_EQ(255, image.at(8, 21)[1]);
    EXPECT_EQ(0, image.at(8, 21)[2]);
    // The largest count, 3, reaches 99% of the height; one count is a third of that.
    // Each bin is 64 / 8 * 0.99 pixels wide. Empty bins lie on the bottom edge,
    // where drivers may or may not light a row, so they are not checked.
    const double bin = 64.0 / 8 * 0.99;
    for (int i : {0, 1, 2, 3, 6, 7}) {
      if (line && i % 2 == 1) continue;
      const int x = static_cast<int>(line ? (i + 1) * bin : (i + 0.5) * bin);
      const std::vector<int>& column = columns[static_cast<std::size_t>(x)];
      ASSERT_EQ(1u, column.size()) << "bin " << i << ", column " << x;
      EXPECT_NEAR(counts[i] * 64.0 / 3.0 * 0.99, column[0], 1.0) << "bin " << i;
    }
  }
}

TEST_F(ScreenShapesGLTest, HistogramWithoutRangeBinsOrDisplayDrawsNothing) {
  VekHistogram emptyRange;
  emptyRange.setSize(4);
  emptyRange.addIndex(1);
  emptyRange.setMax(0.0);
  VekHistogram noBins;
  VekHistogram hidden;
  hidden.setSize(4);
  hidden.addIndex(1);
  hidden.display() = false;
  const std::pair<VekHistogram*, const char*> cases[] = {
      {&emptyRange, "emptyRange"}, {&noBins, "noBins"}, {&hidden, "hidden"}};
  for (const auto& [histogram, name] : cases) {
    clearTo(0.0f);
    histogramColumns(*histogram);
    const Pixels image = Pixels::read(64, 64);
    EXPECT_TRUE(pixelexpect::rgbMatches(image.rgb, std::vector<unsigned char>(64 * 64 * 3, 0), 64,
                                        64, name));
  }
}

// Red at the +y pole, green at the horizon, blue at the -y pole.
void fillMap(VekSkySphere& sky) {
  sky.colorMap().insert(kPi, VekColor(0.0, 0.0, 1.0, 1.0));
  sky.colorMap().insert(0.0, VekColor(1.0, 0.0, 0.0, 1.0));
  sky.colorMap().insert(kPi / 2, VekColor(0.0, 1.0, 0.0, 1.0));
}

Pixels drawSky(VekSkySphere& sky) {
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, 64, 64);
  sky.draw();
  glViewport(0, 0, kSize, kSize);
  return Pixels::read(64, 64);
}

TEST_F(ScreenShapesGLTest, SkySphereBandsFollowThePolarAngle) {
  VekSkySphere sky;
  fillMap(sky);
  const Pixels image = drawSky(sky);
  // Looking down -z: the horizon runs across the middle rows, the top edge 32.5
  // degrees above it and the bottom edge as far below.
  const unsigned char* middle = image.at(32, 32);
  EXPECT_GT(middle[1], 230);
  EXPECT_LT(middle[0], 25);
  EXPECT_LT(middle[2], 25);
  const unsigned char* top = image.at(32, 63);
  const unsigned char* bottom = image.at(32, 0);
  EXPECT_GT(top[0], 60);
  EXPECT_GT(top[1], top[0]);
  EXPECT_EQ(0, top[2]);
  EXPECT_GT(bottom[2], 60);
  EXPECT_GT(bottom[1], bottom[2]);
  EXPECT_EQ(0, bottom[0]);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) ASSERT_TRUE(image.lit(x, y)) << x << " " << y;
}

TEST_F(ScreenShapesGLTest, SkySphereKeepsOnlyTheRotationOfTheView) {
  VekSkySphere sky;
  fillMap(sky);
  const Pixels plain = drawSky(sky);
  glTranslated(5.0, -3.0, 7.0);
  glScaled(4.0, 4.0, 4.0);
  EXPECT_TRUE(pixelexpect::rgbMatches(drawSky(sky).rgb, plain.rgb, 64, 64, "moved"));
  // Upside down the blue pole is above.
  glRotated(180.0, 0.0, 0.0, 1.0);
  const Pixels turned = drawSky(sky);
  EXPECT_GT(turned.at(32, 63)[2], 60);
  EXPECT_EQ(0, turned.at(32, 63)[0]);
  // The sphere's own transformation applies after the view.
  glLoadIdentity();
  sky.setTransformation(matrixRotate(Vector(0.0, 0.0, 1.0), 180.0));
  EXPECT_TRUE(pixelexpect::rgbMatches(drawSky(sky).rgb, turned.rgb, 64, 64, "transformed"));
}

TEST_F(ScreenShapesGLTest, SkySphereWithoutBandsDrawsNothing) {
  VekSkySphere single;
  single.colorMap().insert(1.0, VekColor(1.0, 1.0, 1.0, 1.0));
  VekSkySphere hidden;
  fillMap(hidden);
  hidden.setVisible(false);
  VekSkySphere noSlices;
  fillMap(noSlices);
  noSlices.setSlices(0);
  VekSkySphere negativeSlices;
  fillMap(negativeSlices);
  negativeSlices.setSlices(-4);
  const std::pair<VekSkySphere*, const char*> cases[] = {{&single, "single"},
                                                         {&hidden, "hidden"},
                                                         {&noSlices, "noSlices"},
                                                         {&negativeSlices, "negativeSlices"}};
  for (const auto& [sky, name] : cases) {
    EXPECT_TRUE(pixelexpect::rgbMatches(drawSky(*sky).rgb,
                                        std::vector<unsigned char>(64 * 64 * 3, 0), 64, 64, name));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << name;
  }
}

TEST_F(ScreenShapesGLTest, ShapesLeaveStateAsFound) {
  VekFadeViewport fade;
  fade.setColor(VekColor(0.0, 1.0, 0.0, 0.5));
  fade.setOutline(true);
  VekHistogram histogram;
  histogram.setSize(3);
  histogram.addIndex(1);
  VekSkySphere sky;
  fillMap(sky);
  VekSkySphere wireSky;
  fillMap(wireSky);
  wireSky.setSolid(false);
  VekShape* shapes[] = {&fade, &histogram, &sky, &wireSky};
  const GLint viewports[][4] = {{0, 0, 64, 64}, {5, 5, 0, 0}, {5, 5, 30, 0}, {5, 5, 0, 30}};
  for (const GLint(&viewport)[4] : viewports) {
    for (std::size_t i = 0; i < 4; ++i) {
      gltest::setUnusualState();
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
      const gltest::GLStateSnapshot before = gltest::GLStateSnapshot::take();
      shapes[i]->draw();
      EXPECT_TRUE(gltest::stateKept(before))
          << "shape " << i << ", viewport " << viewport[2] << " x " << viewport[3];
      gltest::clearUnusualState();
    }
  }
}

}  // namespace
