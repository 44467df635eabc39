// The Verify command's difference overlay: the pixels where a frame disagreed with the exact
// result, laid over the scene until the view, the tree or the algorithm changes.
#ifndef TARNEL_APPS_VIEWER_VIEWERVERIFYOVERLAY_H
#define TARNEL_APPS_VIEWER_VIEWERVERIFYOVERLAY_H

#include <vector>

#include "csg/verify/CsgVerify.h"
#include "toolkit/math/Matrix.h"

class VekShape;

class ViewerVerifyOverlay {
 public:
  // Takes the verdicts of a frame drawn under view (its model-view and projection matrices),
  // of tree with the algorithm mode.
  void set(const CsgVerifyResult& result, const Matrix& view, const VekShape* tree, int mode);
  void clear() { pixels_.clear(); }
  bool shown() const { return !pixels_.empty(); }
  // Draws the overlay in the lower left corner of the viewport when the frame is still the
  // one it was made for, and takes it down for good otherwise. Leaves all GL state as found.
  void draw(const Matrix& view, const VekShape* tree, int mode);

 private:
  // RGBA: the verdict colours opaque, every other pixel transparent; empty when none is shown.
  std::vector<unsigned char> pixels_;
  int width_ = 0;
  int height_ = 0;
  Matrix view_;
  const VekShape* tree_ = nullptr;
  int mode_ = -1;
};

#endif
