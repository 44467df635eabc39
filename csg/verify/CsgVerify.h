// A drawn CSG picture compared with the exact reference: each pixel agrees, or is missing,
// extra, at the wrong depth or left unshaded; pixels along silhouettes and depth jumps are
// left out, since a pixel centre within rounding of an edge may fall to either side.
#ifndef TARNEL_CSG_VERIFY_CSGVERIFY_H
#define TARNEL_CSG_VERIFY_CSGVERIFY_H

#include <cstddef>
#include <string>
#include <vector>

#include "csg/verify/CsgReference.h"

// The verdict on one pixel. Empty: covered in neither picture.
enum class CsgPixelVerdict : unsigned char {
  empty,
  agree,
  missing,
  extra,
  wrongDepth,
  unshaded,
  band
};

// A read-back picture: window depths and RGB bytes, rows bottom-up as glReadPixels returns
// them, and the RGB bytes of the same frame drawn again over a backdrop of another colour.
// A pixel whose colour changes with the backdrop shows the backdrop: nothing shaded it.
// (Comparing with one backdrop's colour alone would take a lit face that happens to have
// that colour, such as white against a white horizon, for an unshaded pixel.)
struct CsgDrawnPicture {
  int width = 0;
  int height = 0;
  std::vector<float> depth;
  std::vector<unsigned char> rgb;
  std::vector<unsigned char> rgbAgain;
};

struct CsgVerifyResult {
  int width = 0;
  int height = 0;
  std::vector<CsgPixelVerdict> verdicts;
  // Pixels compared: covered in either picture, outside the band.
  std::size_t compared = 0;
  std::size_t agreeing = 0;
  std::size_t missing = 0;
  std::size_t extra = 0;
  std::size_t wrongDepth = 0;
  std::size_t unshaded = 0;
  std::size_t band = 0;

  // The share of compared pixels that agree, in percent; 100 when none is compared.
  double agreement() const;
  // At least 99.5% agree and no pixel is left unshaded.
  bool passes() const;
  // "<algorithm>: 99.87% agree (41234 pixels), 3 missing, 0 extra, 12 wrong depth,
  // 0 unshaded, 2210 in the silhouette band left out"
  std::string line(const std::string& algorithm) const;
};

// The depth steps between neighbours beyond which the reference sees a depth jump, as the
// band is drawn; and the depth tolerance: a fixed part for the depth buffer's 24 bits and the
// renderers' round trips, plus a share of how steeply the surface runs through the pixel.
constexpr double kCsgVerifyJump = 0.02;
constexpr double kCsgVerifyDepthTolerance = 2e-6;
constexpr double kCsgVerifySlopeShare = 1.0 / 256.0;

// Compares the picture with the reference image of the same size.
CsgVerifyResult csgVerify(const CsgDrawnPicture& drawn, const CsgReferenceImage& reference);

// The verdicts as an overlay: agreeing, empty and band pixels keep the drawn colour, the
// others take their verdict's colour (csgVerdictColour). RGB bytes, rows bottom-up.
std::vector<unsigned char> csgVerifyOverlay(const CsgVerifyResult& result,
                                            const std::vector<unsigned char>& drawnRgb);
// Missing red, extra yellow, wrong depth cyan, unshaded magenta; black for the others.
void csgVerdictColour(CsgPixelVerdict verdict, unsigned char rgb[3]);

#endif
