// The comparison of a drawn picture with the reference, on a small fixture: a 16 x 16
// reference covering the square [4, 12)^2 at depth 0.5, and pictures made from it with one
// fault of each kind well inside or outside the square.
#include <gtest/gtest.h>

#include <cstddef>

#include "csg/verify/CsgVerify.h"
#include "toolkit/shapes/GlutCube.h"

namespace {

constexpr int kSize = 16;
const GlutCube kCube(true, 1.0);

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * kSize + x;
}

CsgReferenceImage squareReference() {
  CsgReferenceImage image;
  image.width = image.height = kSize;
  image.depth.assign(kSize * kSize, 1.0);
  image.covered.assign(kSize * kSize, false);
  image.surface.assign(kSize * kSize, csgreference::Surface{});
  for (int y = 4; y < 12; ++y) {
    for (int x = 4; x < 12; ++x) {
      image.depth[at(x, y)] = 0.5;
      image.covered[at(x, y)] = true;
      image.surface[at(x, y)] = {&kCube, true};
    }
  }
  return image;
}

// The reference drawn right: grey where covered, over a black backdrop and again over a
// white one.
CsgDrawnPicture rightPicture(const CsgReferenceImage& reference) {
  CsgDrawnPicture picture;
  picture.width = picture.height = kSize;
  picture.depth.assign(reference.depth.begin(), reference.depth.end());
  picture.rgb.assign(3 * kSize * kSize, 0);
  picture.rgbAgain.assign(3 * kSize * kSize, 255);
  for (std::size_t p = 0; p < reference.covered.size(); ++p) {
    if (!reference.covered[p]) continue;
    for (int k = 0; k < 3; ++k) picture.rgb[3 * p + k] = picture.rgbAgain[3 * p + k] = 128;
  }
  return picture;
}

TEST(CsgVerifyTest, ARightPictureAgreesOutsideTheBand) {
  const CsgReferenceImage reference = squareReference();
  const CsgVerifyResult result = csgVerify(rightPicture(reference), reference);
  // The band takes the square's outer and inner rings; the outer one is covered in neither
  // picture, so of the band only the inner ring is counted, and 6 x 6 pixels are compared.
  EXPECT_EQ(result.compared, 36u);
  EXPECT_EQ(result.agreeing, 36u);
  EXPECT_EQ(result.band, 28u);
  EXPECT_TRUE(result.passes());
  EXPECT_EQ(result.line("SCS"),
            "SCS: 100.00% agree (36 pixels), 0 missing, 0 extra, 0 wrong depth, 0 unshaded, "
            "28 in the silhouette band left out");
}

// Each kind of fault is counted, keeps its verdict, and takes its own colour in the
// overlay, while agreeing and uncovered pixels keep the drawn colour.
TEST(CsgVerifyTest, EachFaultHasItsVerdictAndOverlayColour) {
  const CsgReferenceImage reference = squareReference();
  CsgDrawnPicture picture = rightPicture(reference);
  picture.depth[at(7, 7)] = 1.0f;   // missing
  picture.depth[at(1, 1)] = 0.3f;   // extra
  picture.depth[at(8, 8)] = 0.51f;  // wrong depth
  for (int k = 0; k < 3; ++k) {     // unshaded: the backdrop shows through
    picture.rgb[3 * at(9, 7) + k] = 0;
    picture.rgbAgain[3 * at(9, 7) + k] = 255;
  }
  // A face that happens to have the backdrop's colour is shaded all the same.
  for (int k = 0; k < 3; ++k)
    picture.rgb[3 * at(6, 9) + k] = picture.rgbAgain[3 * at(6, 9) + k] = 0;
  const CsgVerifyResult result = csgVerify(picture, reference);
  EXPECT_EQ(result.missing, 1u);
  EXPECT_EQ(result.extra, 1u);
  EXPECT_EQ(result.wrongDepth, 1u);
  EXPECT_EQ(result.unshaded, 1u);
  EXPECT_EQ(result.compared, 37u);
  EXPECT_FALSE(result.passes());

  const std::vector<unsigned char> overlay = csgVerifyOverlay(result, picture.rgb);
  const struct {
    int x, y;
    unsigned char r, g, b;
  } expected[] = {{7, 7, 255, 0, 0},   {1, 1, 255, 255, 0},   {8, 8, 0, 255, 255},
                  {9, 7, 255, 0, 255}, {6, 6, 128, 128, 128}, {6, 9, 0, 0, 0},
                  {0, 15, 0, 0, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(::testing::Message() << "pixel " << e.x << ", " << e.y);
    const std::size_t p = 3 * at(e.x, e.y);
    EXPECT_EQ(overlay[p], e.r);
    EXPECT_EQ(overlay[p + 1], e.g);
    EXPECT_EQ(overlay[p + 2], e.b);
  }
}

// The pass mark: 99.5% of compared pixels, and no pixel unshaded however few.
TEST(CsgVerifyTest, PassesAtNinetyNineAndAHalfPercentWithNoneUnshaded) {
  const struct {
    std::size_t compared, agreeing, unshaded;
    bool passes;
  } cases[] = {{1000, 995, 0, true}, {1000, 994, 0, false}, {1000, 999, 1, false}, {0, 0, 0, true}};
  for (const auto& c : cases) {
    CsgVerifyResult result;
    result.compared = c.compared;
    result.agreeing = c.agreeing;
    result.unshaded = c.unshaded;
    EXPECT_EQ(result.passes(), c.passes) << c.agreeing << " of " << c.compared;
  }
}

}  // namespace
