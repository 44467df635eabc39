// The colour buffer a CSG renderer leaves compared with the CPU reference: with flat, unlit,
// distinct colours per primitive, every covered pixel must show the colour of the primitive
// whose face the reference finds there.
#ifndef TARNEL_TESTS_CSG_RENDER_CSGCOLOUREXPECT_H
#define TARNEL_TESTS_CSG_RENDER_CSGCOLOUREXPECT_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/verify/CsgReference.h"
#include "tests/support/GLTestSupport.h"
#include "toolkit/color/VekColor.h"

namespace csgcolour {

// The clear colour: no primitive is given it, so a pixel that keeps it was left unshaded.
constexpr std::array<unsigned char, 3> kBackground = {255, 0, 255};

// Gives every primitive of the model its own colour (they repeat only past twelve), each
// channel 0, 128 or 255 so that it survives the trip to bytes exactly.
inline void paintDistinct(CsgModel& model) {
  static const double levels[12][3] = {{1, 0, 0},     {0, 1, 0},     {0, 0, 1},     {1, 1, 0},
                                       {0, 1, 1},     {0.502, 0, 0}, {0, 0.502, 0}, {0, 0, 0.502},
                                       {1, 0.502, 0}, {0.502, 0, 1}, {0, 0, 0},     {1, 1, 1}};
  for (std::size_t i = 0; i < model.primitives.size(); ++i) {
    const double* c = levels[i % 12];
    model.primitives[i]->setColor(VekColor(c[0], c[1], c[2], 1.0));
  }
}

// While it lives, lit drawing gives every face the current colour exactly, whatever its
// normal or side: no light on, the scene's ambient light white, and the colour material
// following the current colour for ambient and diffuse on both sides.
class FlatColours {
 public:
  FlatColours() {
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light) glDisable(light);
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  }
  ~FlatColours() { glPopAttrib(); }
  FlatColours(const FlatColours&) = delete;
  FlatColours& operator=(const FlatColours&) = delete;
};

// The bytes a surface's primitive colour becomes.
inline std::array<unsigned char, 3> bytesOf(const csgreference::Surface& surface) {
  if (surface.shape == nullptr) return kBackground;
  const VekColor& c = surface.shape->color();
  return {static_cast<unsigned char>(std::lround(c.x * 255)),
          static_cast<unsigned char>(std::lround(c.y * 255)),
          static_cast<unsigned char>(std::lround(c.z * 255))};
}

// Pixels next to a change of the visible primitive, or of the one coinciding with it: where
// two primitives' faces meet, a pixel centre within rounding of the seam may show either.
inline std::vector<bool> seamBand(const CsgReferenceImage& image) {
  std::vector<bool> band(image.surface.size(), false);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * image.width + x;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          const std::size_t q = static_cast<std::size_t>(ny) * image.width + nx;
          const bool tooChanges =
              !image.surfaceToo.empty() && image.surfaceToo[p].shape != image.surfaceToo[q].shape;
          if (image.surface[p].shape != image.surface[q].shape || tooChanges)
            band[p] = band[q] = true;
        }
      }
    }
  }
  return band;
}

inline bool isBackground(const std::vector<unsigned char>& rgb, std::size_t p) {
  return rgb[3 * p] == kBackground[0] && rgb[3 * p + 1] == kBackground[1] &&
         rgb[3 * p + 2] == kBackground[2];
}

// The share of the reference's covered pixels that still show the background.
inline double unshadedShare(const std::vector<unsigned char>& rgb,
                            const CsgReferenceImage& expected) {
  std::size_t covered = 0, unshaded = 0;
  for (std::size_t p = 0; p < expected.covered.size(); ++p) {
    if (!expected.covered[p]) continue;
    ++covered;
    if (isBackground(rgb, p)) ++unshaded;
  }
  return covered == 0 ? 0.0 : static_cast<double>(unshaded) / static_cast<double>(covered);
}

// Compares every pixel outside the silhouette band (jump as in Image::silhouetteBand) and
// the seams between primitives: a covered pixel must be shaded, in its primitive's colour
// within one step per channel (or in that of a second face coinciding with it); an uncovered one
// must keep the background. At least minCovered covered pixels must be compared. On failure writes
// the actual and expected images and their difference, and counts the unshaded and the wrongly
// coloured pixels.
inline ::testing::AssertionResult colourMatches(const std::vector<unsigned char>& rgb,
                                                const CsgReferenceImage& expected, double jump,
                                                std::size_t minCovered) {
  const std::size_t size = expected.surface.size();
  if (rgb.size() != 3 * size) return ::testing::AssertionFailure() << "pixel counts differ";
  const std::vector<bool> band = expected.silhouetteBand(jump);
  const std::vector<bool> seams = seamBand(expected);
  std::vector<unsigned char> wanted(3 * size);
  std::size_t compared = 0, unshaded = 0, wrong = 0, first = size;
  for (std::size_t p = 0; p < size; ++p) {
    const std::array<unsigned char, 3> colour = bytesOf(expected.surface[p]);
    for (int k = 0; k < 3; ++k) wanted[3 * p + k] = colour[k];
    if (band[p] || seams[p]) {
      // Left out: shown as what was drawn, so the difference image marks nothing here.
      for (int k = 0; k < 3; ++k) wanted[3 * p + k] = rgb[3 * p + k];
      continue;
    }
    if (expected.covered[p]) ++compared;
    // Where two faces coincide, either may be shown.
    const std::array<unsigned char, 3> too =
        expected.surfaceToo.empty() ? colour : bytesOf(expected.surfaceToo[p]);
    bool same = true;
    bool sameToo = expected.surfaceToo.empty() || expected.surfaceToo[p].shape != nullptr;
    for (int k = 0; k < 3; ++k) {
      same = same && std::abs(rgb[3 * p + k] - colour[k]) <= 1;
      sameToo = sameToo && std::abs(rgb[3 * p + k] - too[k]) <= 1;
    }
    if (same || sameToo) continue;
    if (expected.covered[p] && isBackground(rgb, p))
      ++unshaded;
    else
      ++wrong;
    if (first == size) first = p;
  }
  if (unshaded == 0 && wrong == 0 && compared >= minCovered)
    return ::testing::AssertionSuccess() << compared << " covered pixels compared";
  const int w = expected.width;
  auto failure = ::testing::AssertionFailure();
  failure << unshaded << " covered pixels unshaded, " << wrong << " in another colour, " << compared
          << " covered pixels compared (at least " << minCovered << " wanted)";
  if (first < size)
    failure << "; first at (" << first % static_cast<std::size_t>(w) << ", "
            << first / static_cast<std::size_t>(w) << ")";
  return failure << "; "
                 << gltest::saveFailureImages(gltest::failureName("colour"), rgb, wanted, w,
                                              expected.height);
}

}  // namespace csgcolour

#endif
