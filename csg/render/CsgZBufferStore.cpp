// Saves the depth buffer that holds the CSG result so far and merges it back after a pass.
#include "csg/render/CsgZBufferStore.h"

#include <cstdio>

#include "toolkit/framebuffer/VekGLScope.h"

namespace {

bool copiesExactly = false;
bool toldInexact = false;

}  // namespace

void setDepthCopyExact(bool exact) {
  copiesExactly = exact;
}

bool depthCopyExact() {
  return copiesExactly;
}

const char* depthCopyNotice() {
  return "This OpenGL does not copy depth exactly: copy mode saves depth through memory.";
}

bool storeCopies(const CsgOptions& options) {
  if (!options.zBufferCopy) return false;
  if (!copiesExactly && !toldInexact) {
    toldInexact = true;
    std::fprintf(stderr, "%s\n", depthCopyNotice());
  }
  return copiesExactly;
}

// glCopyPixels reads window coordinates while the raster position follows the viewport,
// so both halves are placed from the viewport's own corner; a viewport that does not start
// at the window's origin then saves and restores the same pixels as one that does.
CsgZBufferStore::CsgZBufferStore(bool copyMode) : copy_(copyMode), viewport_(true) {
  if (copy_) glViewport(viewport_.x, viewport_.y, viewport_.width >> 1, viewport_.height);
}

void CsgZBufferStore::save() {
  if (!copy_) {
    // The read sets the pack alignment.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    if (memory_)
      memory_->read();
    else
      memory_ = std::make_unique<VekFrameBufferZ<float, GL_FLOAT>>();
    glPopClientAttrib();
    return;
  }
  const VekAttribScope attributes(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT |
                                  GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  viewport_.apply();
  const VekOrthoScope ortho(0, viewport_.width, 0, viewport_.height, 0, 1);
  const int half = viewport_.width >> 1;
  glRasterPos2f(static_cast<float>(half), 0);
  // Depth-only copy of the left half onto the right half, every pixel written as is.
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glCopyPixels(viewport_.x, viewport_.y, half, viewport_.height, GL_DEPTH);
}

void CsgZBufferStore::restore(bool merge) {
  // Left in force on purpose: the renderers set what they need next, and Goldfeather
  // keeps drawing with this depth function.
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(merge ? GL_LESS : GL_ALWAYS);
  if (!copy_) {
    if (memory_) {
      // The draw sets the unpack alignment and the raster position (and with it the
      // raster colour).
      glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
      glPushAttrib(GL_CURRENT_BIT);
      memory_->draw();
      glPopAttrib();
      glPopClientAttrib();
    }
    return;
  }
  const VekAttribScope viewportOnly(GL_VIEWPORT_BIT | GL_CURRENT_BIT);
  viewport_.apply();
  const VekOrthoScope ortho(0, viewport_.width, 0, viewport_.height, 0, 1);
  glRasterPos2f(0, 0);
  const int half = viewport_.width >> 1;
  glCopyPixels(viewport_.x + half, viewport_.y, half, viewport_.height, GL_DEPTH);
}
