// The viewer's verification: frames drawn and read back, compared with the exact reference,
// for "tarnel -verify" and the Verify command.
#include <GL/gl.h>

#include <cstdlib>
#include <iostream>

#include "apps/viewer/CsgViewer.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"
#include "toolkit/framebuffer/VekGLScope.h"

namespace {

// The viewport's corner and size, as GL has it.
void readViewport(int box[4]) {
  glGetIntegerv(GL_VIEWPORT, box);
}

// A test-only fault, so that the program test can see a wrong picture fail: with the
// environment variable TARNEL_VERIFY_FAULT set, frames are verified with the subtraction
// sequences cut to no subtraction. SCS draws from those sequences and then leaves its
// subtracted primitives standing; the other algorithms do not use them. Only the verify
// path reads the variable.
bool faulty() {
  return std::getenv("TARNEL_VERIFY_FAULT") != nullptr;
}

// The line that reports one verified frame. A near or far plane that cuts the tree removes
// surfaces the reference keeps, so a disagreement then names it as its cause; an agreement
// covers only what lies between the planes, so it names them too.
std::string verdictLine(int mode, const std::string& error, const CsgVerifyResult& result,
                        const DepthCut& cut) {
  if (!error.empty()) return std::string(csgModeNames[mode]) + ": " + error;
  std::string line = result.line(csgModeNames[mode]);
  if (cut.any()) {
    line += (result.passes() ? "; " : "; cause: ") + depthCutText(cut);
  }
  return line;
}

}  // namespace

void CsgViewer::verifyAndExit() {
  verifyRun_ = true;
  postRedisplay();
}

void CsgViewer::verifyAll() {
  verifyRun_ = false;
  int status = 0;
  const bool one = csgImageSpace(shape_.mode);
  for (const CsgAlgorithm& algorithm : csgImageSpaceAlgorithms()) {
    const int mode = algorithm.mode;
    if (one && mode != shape_.mode) continue;
    CsgVerifyResult result;
    DepthCut cut;
    const std::string error = verifyFrame(mode, result, cut);
    std::cout << verdictLine(mode, error, result, cut) << std::endl;
    if (!error.empty() || !result.passes()) status = 2;
  }
  // Closing the last window ends the process with status 1; the verdict needs its own.
  std::cout.flush();
  std::exit(status);
}

void CsgViewer::readView(CsgDrawnPicture& picture, CsgView& view) const {
  int box[4];
  readViewport(box);
  // A copying depth store draws into the left half of the viewport.
  const bool halved =
      csgAlgorithm(shape_.mode).relies(csgUsesDepthStore) && storeCopies(shape_.options);
  picture.width = halved ? box[2] / 2 : box[2];
  picture.height = box[3];
  view.width = picture.width;
  view.height = picture.height;
  view.projection = Matrix(GL_PROJECTION_MATRIX);
  // The shape draws its model under its own and the model's transformations.
  view.modelView = shape_.transform * shape_.transformation() * Matrix(GL_MODELVIEW_MATRIX);
}

void CsgViewer::readPicture(CsgDrawnPicture& picture) const {
  int box[4];
  readViewport(box);
  // The frame buffers read the viewport, narrowed here to the part the picture covers.
  const VekAttribScope viewport(GL_VIEWPORT_BIT);
  glViewport(box[0], box[1], picture.width, picture.height);
  const VekFrameBufferZ<float, GL_FLOAT> depth;
  const VekFrameBufferRGB rgb;
  const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height;
  picture.depth.assign(depth.data(), depth.data() + size);
  picture.rgb.assign(rgb.data(), rgb.data() + 3 * size);
}

std::string CsgViewer::verifyFrame(int mode, CsgVerifyResult& result, DepthCut& cut) {
  const int shownMode = shape_.mode;
  const bool solid = shape_.solid();
  const CsgOptions options = shape_.options;
  shape_.mode = mode;
  shape_.setSolid(true);
  if (faulty()) shape_.options.limitSubtractions = 0;
  // Twice, over a black and a white backdrop without the sky: see CsgDrawnPicture.
  const VekColor background = background_;
  const bool sky = sky_.visible();
  sky_.setVisible(false);
  CsgDrawnPicture picture;
  CsgView view;
  background_ = VekColor(0.0, 0.0, 0.0, 1.0);
  drawScene(&picture, &view);
  CsgDrawnPicture again;
  CsgView same;
  background_ = VekColor(1.0, 1.0, 1.0, 1.0);
  drawScene(&again, &same);
  picture.rgbAgain = again.rgb;
  background_ = background;
  sky_.setVisible(sky);
  shape_.mode = shownMode;
  shape_.setSolid(solid);
  shape_.options = options;
  if (!shape_.current()) return "cannot verify: nothing is selected";
  const CsgReference reference(shape_.current());
  if (!reference.valid()) return "cannot verify: " + reference.error();
  result = csgVerify(picture, reference.render(view));
  cut = depthCut(shape_.products(), view.windowFromModel());
  return "";
}

void CsgViewer::verify() {
  const int mode = csgImageSpace(shape_.mode) ? shape_.mode : csgModeScs;
  CsgVerifyResult result;
  DepthCut cut;
  const std::string error = verifyFrame(mode, result, cut);
  const std::string line = verdictLine(mode, error, result, cut);
  std::cout << line << std::endl;
  pages_.setText(pageVerify, line);
  info_ = pageVerify;
  overlay_.set(result, frameView_, shape_.current().get(), shape_.mode);
}
