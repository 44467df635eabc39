// The Verify command's difference overlay.
#include "apps/viewer/ViewerVerifyOverlay.h"

#include <GL/gl.h>

#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"

void ViewerVerifyOverlay::set(const CsgVerifyResult& result, const Matrix& view,
                              const VekShape* tree, int mode) {
  const std::vector<unsigned char> shown(3 * result.verdicts.size(), 0);
  const std::vector<unsigned char> marked = csgVerifyOverlay(result, shown);
  pixels_.assign(4 * result.verdicts.size(), 0);
  for (std::size_t p = 0; p < result.verdicts.size(); ++p) {
    for (int k = 0; k < 3; ++k) pixels_[4 * p + k] = marked[3 * p + k];
    const CsgPixelVerdict v = result.verdicts[p];
    const bool drawn = v == CsgPixelVerdict::missing || v == CsgPixelVerdict::extra ||
                       v == CsgPixelVerdict::wrongDepth || v == CsgPixelVerdict::unshaded;
    pixels_[4 * p + 3] = drawn ? 255 : 0;
  }
  width_ = result.width;
  height_ = result.height;
  view_ = view;
  tree_ = tree;
  mode_ = mode;
}

void ViewerVerifyOverlay::draw(const Matrix& view, const VekShape* tree, int mode) {
  if (pixels_.empty()) return;
  if (view != view_ || tree != tree_ || mode != mode_) {
    pixels_.clear();
    return;
  }
  const VekViewport box(true);
  // Enable and transform bits bring back the switches and the matrix mode the ortho box changes.
  const VekAttribScope attributes(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                                  GL_TRANSFORM_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_STENCIL_TEST);
  // Only the marked pixels cover the scene.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  const VekOrthoScope ortho(0, box.width, 0, box.height, -1, 1);
  glRasterPos2i(0, 0);
  // RGBA rows are whole words, which every unpack alignment up to four reads as they are.
  glDrawPixels(width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}
