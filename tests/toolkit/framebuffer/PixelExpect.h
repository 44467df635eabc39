// Comparisons of read-back pixels with expected ones that save images a person can open
// when they differ.
#ifndef TARNEL_TESTS_TOOLKIT_FRAMEBUFFER_PIXELEXPECT_H
#define TARNEL_TESTS_TOOLKIT_FRAMEBUFFER_PIXELEXPECT_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/GLTestSupport.h"

namespace pixelexpect {

// One step of a 24-bit depth buffer read back as a float.
constexpr double kDepthStep = 1.0 / 16777215.0;
// Depth drawn back as unsigned ints: Mesa converts them to 24 bits through a float, which
// moves some values by one step either way; half a step more absorbs the rounding of
// reading them back as floats.
constexpr double kMemoryTolerance = 1.5 * kDepthStep;

// The state every pixel test starts from: the whole window, identity matrices, every
// test and lighting off, all writes on, and cleared buffers (black, far depth, stencil 0).
inline void resetState() {
  glViewport(0, 0, gltest::kWindowSize, gltest::kWindowSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (GLenum cap :
       {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_LIGHTING, GL_BLEND, GL_SCISSOR_TEST})
    glDisable(cap);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  glDepthFunc(GL_LESS);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor3f(1, 1, 1);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Depth values (rows bottom-up) compared within a tolerance; on mismatch the actual and
// expected depths are saved as grey images with a difference image marking the failures.
inline ::testing::AssertionResult depthMatches(const std::vector<float>& actual,
                                               const std::vector<float>& expected, int width,
                                               int height, double tolerance,
                                               const std::string& what = "depth") {
  if (actual.size() != expected.size() || actual.size() != static_cast<std::size_t>(width) * height)
    return ::testing::AssertionFailure() << what << ": pixel counts differ";
  // Depths as grey images; pixels within the tolerance are made equal in the expected
  // image, so the difference image marks exactly the pixels that fail.
  std::vector<unsigned char> actualImage(actual.size() * 3), expectedImage(actual.size() * 3);
  std::size_t bad = 0, first = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const bool ok = std::fabs(double(actual[i]) - double(expected[i])) <= tolerance;
    const auto grey = static_cast<unsigned char>(std::lround(actual[i] * 255.0));
    const auto wanted = static_cast<unsigned char>(std::lround(expected[i] * 255.0));
    for (int c = 0; c < 3; ++c) {
      actualImage[3 * i + c] = grey;
      expectedImage[3 * i + c] = ok ? grey : wanted;
    }
    if (!ok) {
      // Equal greys would hide the failure in the difference image.
      if (expectedImage[3 * i] == grey) expectedImage[3 * i] = grey ^ 1;
      if (bad++ == 0) first = i;
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  const std::string file = gltest::saveFailureImages(gltest::failureName(what), actualImage,
                                                     expectedImage, width, height);
  return ::testing::AssertionFailure()
         << what << ": " << bad << " pixels differ by more than " << tolerance << "; first at ("
         << first % width << ", " << first / width << "): " << actual[first] << " instead of "
         << expected[first] << "; " << file;
}

// RGB bytes (rows bottom-up) compared exactly; on mismatch the actual, expected and
// difference images are saved.
inline ::testing::AssertionResult rgbMatches(const std::vector<unsigned char>& actual,
                                             const std::vector<unsigned char>& expected, int width,
                                             int height, const std::string& what = "colour") {
  if (actual.size() != expected.size() ||
      actual.size() != static_cast<std::size_t>(width) * height * 3)
    return ::testing::AssertionFailure() << what << ": byte counts differ";
  std::size_t bad = 0, first = 0;
  for (std::size_t i = 0; i < actual.size(); i += 3) {
    if (actual[i] != expected[i] || actual[i + 1] != expected[i + 1] ||
        actual[i + 2] != expected[i + 2]) {
      if (bad++ == 0) first = i / 3;
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  const std::string file =
      gltest::saveFailureImages(gltest::failureName(what), actual, expected, width, height);
  return ::testing::AssertionFailure()
         << what << ": " << bad << " pixels differ; first at (" << first % width << ", "
         << first / width << "): " << int(actual[3 * first]) << " " << int(actual[3 * first + 1])
         << " " << int(actual[3 * first + 2]) << " instead of " << int(expected[3 * first]) << " "
         << int(expected[3 * first + 1]) << " " << int(expected[3 * first + 2]) << "; " << file;
}

}  // namespace pixelexpect

#endif
