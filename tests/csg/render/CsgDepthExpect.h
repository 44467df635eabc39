// Depth read back from GL compared with the CPU reference, with images a person can open
// when they differ.
#ifndef TARNEL_TESTS_CSG_RENDER_CSGDEPTHEXPECT_H
#define TARNEL_TESTS_CSG_RENDER_CSGDEPTHEXPECT_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "csg/verify/CsgReference.h"
#include "tests/support/GLTestSupport.h"

namespace csgdepth {

// Where a face runs steeply through a pixel, GL's float arithmetic on the vertex positions
// (snapped to a subpixel grid by some rasterisers) moves its depth there by a small fraction
// of the depth step to the next pixel: llvmpipe stayed below 1/1800 of it in every CSG image
// test; a vertex 1/256 of a pixel off gives about 1/256.
constexpr double kSnap = 1.0 / 256.0;

// The view the CSG image tests draw in: a 96 x 96 viewport at the window's origin on the
// square [-2, 2]^2 (24 pixels per unit), eye depths 1 to 9, the model turned about x and y so
// that no face or edge lines up with the pixel grid, and its centre 5 units in front of the eye.
inline CsgView standardView(int width = 96, int height = 96) {
  CsgView view;
  view.width = width;
  view.height = height;
  view.projection = CsgView::orthographic(VekOrtho{-2.0, 2.0, -2.0, 2.0, 1.0, 9.0});
  view.modelView = matrixRotate(VectorX, 23.0) * matrixRotate(VectorY, 37.0) *
                   matrixTranslate(Vector(0.0, 0.0, -5.0));
  return view;
}

// Loads the view's viewport, projection and model-view matrix.
inline void applyView(const CsgView& view) {
  glViewport(0, 0, view.width, view.height);
  glMatrixMode(GL_PROJECTION);
  view.projection.glLoadMatrix();
  glMatrixMode(GL_MODELVIEW);
  view.modelView.glLoadMatrix();
}

// A grey image of window depths, near light and far dark, stretched over the depths the
// reference covers; uncovered pixels (depth 1) are black.
inline std::vector<unsigned char> depthImage(const std::vector<double>& depth, double nearest,
                                             double farthest) {
  std::vector<unsigned char> rgb(depth.size() * 3, 0);
  const double range = std::max(farthest - nearest, 1e-6);
  for (std::size_t i = 0; i < depth.size(); ++i) {
    if (depth[i] >= 1.0) continue;
    const double shade = 230.0 - 190.0 * std::clamp((depth[i] - nearest) / range, 0.0, 1.0);
    std::fill_n(rgb.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                static_cast<unsigned char>(std::lround(shade)));
  }
  return rgb;
}

// Compares every pixel outside the reference's silhouette band (jump as in
// Image::silhouetteBand): read-back depth and reference depth must agree within tolerance
// plus kSnap times the pixel's depth step, which also means the same pixels are covered,
// since uncovered pixels hold the cleared 1.
// At least minCovered covered pixels must be compared, so that an empty image cannot pass.
// On failure writes the actual and expected depth images and a difference image (red:
// GL nearer than the reference, green: GL farther, blue: the band left out) and names them.
inline ::testing::AssertionResult depthMatches(const std::vector<float>& actual,
                                               const CsgReferenceImage& expected, double tolerance,
                                               double jump, std::size_t minCovered) {
  const std::size_t size = expected.depth.size();
  if (actual.size() != size) return ::testing::AssertionFailure() << "pixel counts differ";
  const std::vector<bool> band = expected.silhouetteBand(jump);
  std::vector<double> actualDepth(size);
  std::vector<unsigned char> difference(size * 3, 0);
  std::size_t bad = 0, first = 0, compared = 0;
  double worst = 0.0;
  const std::vector<double> steps = expected.depthSteps(jump);
  double nearest = 1.0, farthest = 0.0;
  for (std::size_t i = 0; i < size; ++i) {
    actualDepth[i] = actual[i];
    if (expected.covered[i]) {
      nearest = std::min(nearest, expected.depth[i]);
      farthest = std::max(farthest, expected.depth[i]);
    }
    if (band[i]) {
      difference[3 * i + 2] = 96;
      continue;
    }
    if (expected.covered[i]) ++compared;
    const double delta = actual[i] - expected.depth[i];
    const double step = steps[i];
    worst = std::max(worst, std::fabs(delta));
    if (std::fabs(delta) <= tolerance + kSnap * step) continue;
    difference[3 * i + (delta < 0 ? 0 : 1)] = 255;
    if (bad++ == 0) first = i;
  }
  if (bad == 0 && compared >= minCovered)
    return ::testing::AssertionSuccess() << compared << " covered pixels compared, largest "
                                         << "difference " << worst;
  const std::string name = gltest::failureName("depth");
  const int w = expected.width, h = expected.height;
  const std::string files =
      gltest::saveFailureImage(name + ".actual", depthImage(actualDepth, nearest, farthest), w, h) +
      ", " +
      gltest::saveFailureImage(name + ".expected", depthImage(expected.depth, nearest, farthest), w,
                               h) +
      ", " + gltest::saveFailureImage(name + ".difference", difference, w, h);
  auto failure = ::testing::AssertionFailure();
  if (bad > 0)
    failure << bad << " pixels differ by more than " << tolerance << "; first at ("
            << first % static_cast<std::size_t>(w) << ", " << first / static_cast<std::size_t>(w)
            << "): " << actual[first] << " instead of " << expected.depth[first] << "; ";
  return failure << compared << " covered pixels compared (at least " << minCovered
                 << " wanted); images: " << files;
}

}  // namespace csgdepth

#endif
