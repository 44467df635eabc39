// The viewer's pictures of a user's model: models handed in from outside, the framed view,
// the model error page and the one picture of "tarnel -o".
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "apps/viewer/CsgViewer.h"
#include "toolkit/window/WindowCapture.h"

namespace {

// The three-quarter view: turned 30 degrees about the vertical, then tipped 25 degrees
// towards the viewer, so that a box shows its front, its side and its top.
Matrix threeQuarterTurn() {
  return matrixRotate(VectorY, -30.0) * matrixRotate(VectorX, 25.0);
}

// Four fifths of the window's smaller side.
constexpr double kFramedFill = 0.8;

// The corners of the boxes the selection's products lie in: per product, the box shared
// by its intersected items (the product lies inside each of them). Subtracted items only
// take away, so they do not count. The boxes' own corners, rather than those of one box
// around them all, frame products spread apart more tightly.
std::vector<Vector> selectionCorners(const CsgProducts& products) {
  std::vector<Vector> corners;
  for (const CsgProduct& product : products) {
    BoundingBox shared;
    bool empty = false;
    for (const CsgProductItem& item : product.items) {
      if (!item.intersected || !item.bounds.defined) continue;
      if (!shared.defined) {
        shared = item.bounds;
        continue;
      }
      shared.min = Vector(std::max(shared.min.x, item.bounds.min.x),
                          std::max(shared.min.y, item.bounds.min.y),
                          std::max(shared.min.z, item.bounds.min.z));
      shared.max = Vector(std::min(shared.max.x, item.bounds.max.x),
                          std::min(shared.max.y, item.bounds.max.y),
                          std::min(shared.max.z, item.bounds.max.z));
      empty = empty || shared.min.x > shared.max.x || shared.min.y > shared.max.y ||
              shared.min.z > shared.max.z;
    }
    if (!shared.defined || empty) continue;
    for (int i = 0; i < 8; ++i) {
      corners.emplace_back(i & 1 ? shared.max.x : shared.min.x, i & 2 ? shared.max.y : shared.min.y,
                           i & 4 ? shared.max.z : shared.min.z);
    }
  }
  return corners;
}

}  // namespace

void CsgViewer::setModel(CsgModel&& model) {
  static_cast<CsgModel&>(shape_) = std::move(model);
  showModelError_ = false;
  select(0);
  buildMenus();
  refresh();
}

void CsgViewer::showModelError(const std::string& text) {
  modelErrorPage_->setText(text);
  showModelError_ = true;
  postRedisplay();
}

void CsgViewer::viewAll() {
  // The shape draws its model under the model's and its own transformations, in that order.
  const Matrix model = shape_.transform * shape_.transformation();
  std::vector<Vector> corners = selectionCorners(shape_.products());
  for (Vector& corner : corners) corner = model * corner;
  if (corners.empty()) return;
  setViewMatrix(framingView(corners, threeQuarterTurn(), kFramedFill));
}

void CsgViewer::writePictureAndExit(const std::string& path) {
  pictureFile_ = path;
  postRedisplay();
}

void CsgViewer::writePicture() {
  const bool written = captureColorPicture(pictureFile_);
  if (!written) {
    std::cerr << "The picture cannot be written to " << pictureFile_ << "." << std::endl;
  }
  // Closing the last window ends the process with status 1; the result needs its own.
  std::cout.flush();
  std::exit(written ? 0 : 2);
}
