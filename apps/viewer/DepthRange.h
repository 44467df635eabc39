// The viewer's depth range: the limits its keys keep to, and whether the near or far plane
// cuts the primitives of a selection.
#ifndef TARNEL_APPS_VIEWER_DEPTHRANGE_H
#define TARNEL_APPS_VIEWER_DEPTHRANGE_H

#include <string>

#include "csg/model/CsgProducts.h"
#include "toolkit/math/Matrix.h"

// The keys that scale and move the depth range stop short of a range narrower than this (in
// eye units; the view is two units high), of a plane farther than kMaxDepthPlane from the eye,
// and of a range narrower than kMinDepthRangeShare of its farther plane's distance: glOrtho
// refuses a near plane equal to the far one, and a range that is a sliver of its distance
// leaves the float matrix GL keeps no depth precision.
constexpr double kMinDepthRange = 1e-3;
constexpr double kMaxDepthPlane = 1e6;
constexpr double kMinDepthRangeShare = 1e-3;

// Whether the orthographic volume from zNear to zFar keeps to those limits.
bool usableDepthRange(double zNear, double zFar);

// Which of the planes cut the drawn primitives: some vertex lies nearer than the near plane
// (window depth below 0) or beyond the far plane (above 1).
struct DepthCut {
  bool nearPlane = false;
  bool farPlane = false;
  bool any() const { return nearPlane || farPlane; }
};

// The primitives of the products as GL draws them, each under its own transformation and
// then windowFromModel (model to window coordinates, as CsgView::windowFromModel gives). A
// primitive whose bounding box lies within the range is not looked at further; the others
// are judged by the vertices of the polyhedra they draw.
DepthCut depthCut(const CsgProducts& products, const Matrix& windowFromModel);

// "the near plane cuts the selected tree", "the far plane ...", "the near and far planes
// cut ..."; empty when neither does.
std::string depthCutText(const DepthCut& cut);

#endif
