// The viewer's pictures of a user's model: models handed in from outside, the watched model
// file, the framed view, the model error page and the one picture of "tarnel -o".
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/ModelReading.h"
#include "toolkit/data/RegularFile.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/window/GlutMaster.h"
#include "toolkit/window/WindowCapture.h"

namespace {

// The three-quarter view: turned 30 degrees about the vertical, then tipped 25 degrees
// towards the viewer, so that a box shows its front, its side and its top.
Matrix threeQuarterTurn() {
  return matrixRotate(VectorY, -30.0) * matrixRotate(VectorX, 25.0);
}

// How often a watched model file is looked at.
constexpr unsigned int kWatchPeriodMs = 500;

// The viewer's timer values: a look at the watched file; the menus have closed.
constexpr int kWatchLook = 0;
constexpr int kMenusClosed = 1;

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

void CsgViewer::setModel(CsgModel&& model, int selection) {
  static_cast<CsgModel&>(shape_) = std::move(model);
  pages_.hideModelError();
  select(selection);
  buildMenus();
  refresh();
}

void CsgViewer::showModelError(const std::string& text) {
  pages_.showModelError(text);
  postRedisplay();
}

bool CsgViewer::watchModelFile(const std::string& path) {
  const bool looking = watch_ != nullptr;
  watch_ = std::make_unique<FileWatch>(path);
  std::string reason;
  const bool opened = reloadWatchedModel(reason);
  if (!opened) {
    std::cerr << modelFileErrorText(path, reason) << std::flush;
  }
  // A timer rather than idle steps: idle processing would keep a core busy between looks.
  if (!looking) {
    startTimer(kWatchPeriodMs, kWatchLook);
  }
  return opened && !pages_.modelErrorShown();
}

void CsgViewer::onTimer(int value) {
  if (watch_ == nullptr) {
    return;
  }
  if (value == kMenusClosed) {
    if (!waitingText_) {
      return;
    }
    // A menu opened again before this turn came: wait for that one too.
    if (GlutMaster::menusInUse()) {
      GlutMaster::startTimerAfterMenus(this, kMenusClosed);
      return;
    }
    const std::string text = std::move(*waitingText_);
    waitingText_.reset();
    applyWatchedText(text);
    return;
  }
  // An editor's save may be caught half way; the rest of it is the next change. A file that
  // is gone for a moment (saved by a rename) is no news; one that cannot serve is said.
  std::string reason;
  if (watch_->changed() && !reloadWatchedModel(reason) && reason != "does not exist") {
    std::cerr << modelFileErrorText(watch_->path(), reason) << std::flush;
  }
  startTimer(kWatchPeriodMs, kWatchLook);
}

bool CsgViewer::reloadWatchedModel(std::string& reason) {
  std::string text;
  if (!readRegularFile(watch_->path(), kModelFileLimit, text, reason)) {
    return false;
  }
  if (GlutMaster::menusInUse()) {
    // A later change read before the menus close replaces this one.
    if (!waitingText_) {
      GlutMaster::startTimerAfterMenus(this, kMenusClosed);
    }
    waitingText_ = text;
    return true;
  }
  applyWatchedText(text);
  return true;
}

void CsgViewer::applyWatchedText(const std::string& text) {
  std::ostream silent(nullptr);
  ModelReading reading = readModel(text, quiet_ ? silent : std::cout, watch_->path());
  std::cerr << reading.messages;
  if (!reading.ok) {
    std::cerr << "Error loading CSG model." << std::endl;
    showModelError(reading.messages + "The last good model stays on screen.");
    return;
  }
  const int trees = static_cast<int>(shape_.trees.size());
  const bool keepTree =
      currentSelection_ < trees && currentSelection_ < static_cast<int>(reading.model.trees.size());
  setModel(std::move(reading.model), keepTree ? currentSelection_ : 0);
}

void CsgViewer::viewAll() {
  // The shape draws its model under the model's and its own transformations, in that order.
  const Matrix model = shape_.transform * shape_.transformation();
  std::vector<Vector> corners = selectionCorners(shape_.products());
  for (Vector& corner : corners) corner = model * corner;
  if (corners.empty()) return;
  setViewMatrix(framingView(corners, threeQuarterTurn(), kFramedFill));
  // The boxes hold the result but can be far larger on screen (a sphere's box reaches past it
  // by most of its radius): the next frame measures what is drawn and frames that.
  refineFraming_ = true;
  postRedisplay();
}

void CsgViewer::frameDrawnPixels() {
  refineFraming_ = false;
  const VekViewport& v = viewport();
  if (v.width <= 0 || v.height <= 0 || !shape_.current()) return;
  // The result alone, drawn with SCS and no depth copies, so that the whole viewport is
  // picture, and its depth read back; the next frame draws over it.
  const VekFrameBufferZ<float, GL_FLOAT> depth = [this] {
    const VekAttribScope attributes(GL_ALL_ATTRIB_BITS);
    const int mode = shape_.mode;
    const bool solid = shape_.solid();
    const CsgOptions options = shape_.options;
    shape_.mode = csgModeScs;
    shape_.setSolid(true);
    shape_.options.zBufferCopy = false;
    GlutWindowExaminer::onPreDisplay();
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
      const VekMatrixScope matrix;
      spinMatrix_.glMultMatrix();
      shape_.draw();
    }
    shape_.mode = mode;
    shape_.setSolid(solid);
    shape_.options = options;
    return VekFrameBufferZ<float, GL_FLOAT>();
  }();
  shape_.statistics.reset();
  // The rectangle of pixels the result covers; rows count from the bottom.
  int left = v.width, right = -1, bottom = v.height, top = -1;
  for (int row = 0; row < v.height; ++row) {
    for (int column = 0; column < v.width; ++column) {
      if (depth.data()[static_cast<std::size_t>(row) * v.width + column] >= 1.0f) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      bottom = std::min(bottom, row);
      top = std::max(top, row);
    }
  }
  if (right < 0) return;
  // The rectangle in eye units: nearPlanePoint takes window pixels, whose rows count from
  // the top.
  const Vector low = nearPlanePoint(v.x + left, v.y + v.height - 1 - bottom);
  const Vector high = nearPlanePoint(v.x + right + 1, v.y + v.height - 1 - top - 1);
  const double half = 0.5 * std::max(std::fabs(high.x - low.x), std::fabs(high.y - low.y));
  if (!(half > 0.0)) return;
  const Vector centre((low.x + high.x) * 0.5, (low.y + high.y) * 0.5, 0.0);
  // In eye coordinates: move the rectangle's centre to the middle, then scale about it.
  setViewMatrix(viewMatrix() * matrixTranslate(-centre) * matrixScale(kFramedFill / half));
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
