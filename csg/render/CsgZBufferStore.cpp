// Saves the depth buffer that holds the CSG result so far and merges it back after a pass.
#include "csg/render/CsgZBufferStore.h"

#include "toolkit/framebuffer/VekGLScope.h"

namespace {

// The state restore leaves in force, on purpose: the renderers set what they need next, and
// Goldfeather keeps drawing with this depth function.
void setRestoreState(bool merge) {
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(merge ? GL_LESS : GL_ALWAYS);
}

bool contains(const CsgWindowRect& outer, const CsgWindowRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

const char* depthCopyNotice() {
  return "This OpenGL does not copy depth exactly: copy mode saves depth through memory.";
}

bool storeCopies(const CsgOptions& options) {
  return options.zBufferCopy && options.depthCopiesExact;
}

bool copyModeGoesThroughMemory(const CsgOptions& options) {
  return options.zBufferCopy && !options.depthCopiesExact;
}

// glCopyPixels reads window coordinates while the raster position follows the viewport,
// so both halves are placed from the viewport's own corner; a viewport that does not start
// at the window's origin then saves and restores the same pixels as one that does.
CsgZBufferStore::CsgZBufferStore(bool copyMode) : copy_(copyMode), viewport_(true) {
  if (copy_) glViewport(viewport_.x, viewport_.y, viewport_.width >> 1, viewport_.height);
  image_ = viewportRect();
}

void CsgZBufferStore::save() {
  save(image_);
}

void CsgZBufferStore::save(const CsgWindowRect& rect) {
  save(std::vector<CsgWindowRect>{rect});
}

void CsgZBufferStore::save(const std::vector<CsgWindowRect>& rects) {
  saved_.clear();
  offsets_.clear();
  std::size_t size = 0;
  for (const CsgWindowRect& rect : rects) {
    if (rect.empty()) continue;
    saved_.push_back(rect);
    offsets_.push_back(size);
    size += static_cast<std::size_t>(rect.width) * rect.height;
  }
  if (saved_.empty()) return;
  if (!copy_) {
    memory_.resize(size);
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      const CsgWindowRect& rect = saved_[i];
      glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_DEPTH_COMPONENT, GL_FLOAT,
                   memory_.data() + offsets_[i]);
    }
    return;
  }
  const VekAttribScope attributes(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT |
                                  GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  viewport_.apply();
  const VekOrthoScope ortho(0, viewport_.width, 0, viewport_.height, 0, 1);
  const int half = viewport_.width >> 1;
  // Depth-only copies of the rectangles into the right half, every pixel written as is.
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  for (const CsgWindowRect& rect : saved_) {
    glRasterPos2i(rect.x - viewport_.x + half, rect.y - viewport_.y);
    glCopyPixels(rect.x, rect.y, rect.width, rect.height, GL_DEPTH);
  }
}

void CsgZBufferStore::restore(bool merge) {
  setRestoreState(merge);
  for (std::size_t i = 0; i < saved_.size(); ++i) restoreRect(i, saved_[i]);
}

void CsgZBufferStore::restore(bool merge, const CsgWindowRect& rect) {
  setRestoreState(merge);
  if (rect.empty()) return;
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    if (contains(saved_[i], rect)) {
      restoreRect(i, rect);
      return;
    }
  }
}

void CsgZBufferStore::restoreRect(std::size_t index, const CsgWindowRect& rect) {
  const CsgWindowRect& saved = saved_[index];
  if (!copy_) {
    // The draw sets the raster position (and with it the raster colour).
    const VekAttribScope current(GL_CURRENT_BIT);
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    const VekOrthoScope ortho(0, viewport_.width, 0, viewport_.height, 0, 1);
    glRasterPos2i(rect.x - viewport_.x, rect.y - viewport_.y);
    // Rows of the saved rectangle, starting at rect's corner inside it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, saved.width);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, rect.y - saved.y);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.x - saved.x);
    glDrawPixels(rect.width, rect.height, GL_DEPTH_COMPONENT, GL_FLOAT,
                 memory_.data() + offsets_[index]);
    return;
  }
  const VekAttribScope viewportOnly(GL_VIEWPORT_BIT | GL_CURRENT_BIT);
  viewport_.apply();
  const VekOrthoScope ortho(0, viewport_.width, 0, viewport_.height, 0, 1);
  glRasterPos2i(rect.x - viewport_.x, rect.y - viewport_.y);
  const int half = viewport_.width >> 1;
  glCopyPixels(rect.x + half, rect.y, rect.width, rect.height, GL_DEPTH);
}
