// The comparison of a drawn picture with the reference, shared by "tarnel -verify", the
// viewer's Verify command and the tests.
#include "csg/verify/CsgVerify.h"

#include <cmath>
#include <cstdio>

// Sorts each pixel of a drawn picture into one verdict against the ray-cast reference and sums up
// the result. csgVerify fills the verdicts and counters in one pass; agreement, passes and line
// only read those counters, and csgVerifyOverlay paints the verdicts over the drawn colours. With
// nothing compared, agreement gives 100 instead of dividing by zero.
double CsgVerifyResult::agreement() const {
  return compared == 0 ? 100.0 : 100.0 * static_cast<double>(agreeing) / compared;
}

// Of 1000 compared pixels 5 may disagree but not 6, while a single unshaded one fails the picture.
bool CsgVerifyResult::passes() const {
  return agreement() >= 99.5 && unshaded == 0;
}

std::string CsgVerifyResult::line(const std::string& algorithm) const {
  char text[256];
  // A long algorithm name cuts the text off at 255 characters.
  std::snprintf(text, sizeof text,
                "%s: %.2f%% agree (%zu pixels), %zu missing, %zu extra, %zu wrong depth, "
                "%zu unshaded, %zu in the silhouette band left out",
                algorithm.c_str(), agreement(), compared, missing, extra, wrongDepth, unshaded,
                band);
  return text;
}

CsgVerifyResult csgVerify(const CsgDrawnPicture& drawn, const CsgReferenceImage& reference) {
  CsgVerifyResult result;
  result.width = reference.width;
  result.height = reference.height;
  const std::size_t size = reference.depth.size();
  result.verdicts.assign(size, CsgPixelVerdict::empty);
  if (drawn.width != reference.width || drawn.height != reference.height ||
      drawn.depth.size() != size || drawn.rgb.size() != 3 * size ||
      drawn.rgbAgain.size() != 3 * size)
    return result;
  const std::vector<bool> band = reference.silhouetteBand(kCsgVerifyJump);
  const std::vector<double> steps = reference.depthSteps(kCsgVerifyJump);
  for (std::size_t p = 0; p < size; ++p) {
    const bool expected = reference.covered[p];
    const bool covered = drawn.depth[p] < 1.0f;
    CsgPixelVerdict& verdict = result.verdicts[p];
    if (!expected && !covered) continue;
    // Tested before compared is raised, so band pixels never weigh on the percentage.
    if (band[p]) {
      verdict = CsgPixelVerdict::band;
      ++result.band;
      continue;
    }
    ++result.compared;
    const bool backdrop = drawn.rgb[3 * p] != drawn.rgbAgain[3 * p] ||
                          drawn.rgb[3 * p + 1] != drawn.rgbAgain[3 * p + 1] ||
                          drawn.rgb[3 * p + 2] != drawn.rgbAgain[3 * p + 2];
    // At the steepest slope that is no jump, 0.02, this gives 0.000002 + 0.02 / 256, about
    // 0.00008; a flat face gets only the fixed part.
    const double tolerance = kCsgVerifyDepthTolerance + kCsgVerifySlopeShare * steps[p];
    if (!covered) {
      verdict = CsgPixelVerdict::missing;
      ++result.missing;
    } else if (!expected) {
      verdict = CsgPixelVerdict::extra;
      // Coverage is settled before colour, so an extra pixel that also shows the backdrop counts
      // as extra, not unshaded.
      ++result.extra;
    } else if (backdrop) {
      verdict = CsgPixelVerdict::unshaded;
      ++result.unshaded;
    } else if (std::fabs(drawn.depth[p] - reference.depth[p]) > tolerance) {
      verdict = CsgPixelVerdict::wrongDepth;
      ++result.wrongDepth;
    } else {
      verdict = CsgPixelVerdict::agree;
      ++result.agreeing;
    }
  }
  return result;
}

void csgVerdictColour(CsgPixelVerdict verdict, unsigned char rgb[3]) {
  // Indexed by the verdict's value, so the rows must keep the order of the CsgPixelVerdict
  // enumerators.
  static const unsigned char colours[][3] = {
      {0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {0, 0, 0}};
  const unsigned char* c = colours[static_cast<int>(verdict)];
  for (int k = 0; k < 3; ++k) rgb[k] = c[k];
}

std::vector<unsigned char> csgVerifyOverlay(const CsgVerifyResult& result,
                                            const std::vector<unsigned char>& drawnRgb) {
  std::vector<unsigned char> rgb(drawnRgb);
  // The second test stops at the last whole pixel: 10 bytes hold three, as p = 3 would need byte
  // 11.
  for (std::size_t p = 0; p < result.verdicts.size() && 3 * p + 2 < rgb.size(); ++p) {
    const CsgPixelVerdict v = result.verdicts[p];
    if (v == CsgPixelVerdict::agree || v == CsgPixelVerdict::empty || v == CsgPixelVerdict::band)
      continue;
    csgVerdictColour(v, &rgb[3 * p]);
  }
  return rgb;
}
