// Saves the depth buffer that holds the CSG result so far and merges it back after a pass.
#ifndef TARNEL_CSG_RENDER_CSGZBUFFERSTORE_H
#define TARNEL_CSG_RENDER_CSGZBUFFERSTORE_H

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "csg/render/CsgOptions.h"
#include "csg/render/CsgWindowRect.h"
#include "toolkit/framebuffer/VekViewport.h"

// Lives for one draw of a CSG algorithm: construct, then save / restore pairs.
//
// Copy mode keeps the saved depth inside the frame buffer: construction narrows the
// GL viewport to its left half, where the image is drawn, and the right half holds the
// copy (glCopyPixels). Both halves are width / 2 pixels wide, so an odd-width viewport
// loses its last column. The caller's GL_VIEWPORT_BIT push restores the viewport
// afterwards.
//
// Memory mode reads the depth buffer into memory as floats and draws it back
// (glDrawPixels). A depth of up to 24 bits fits a float's mantissa, and the round trip
// gives back every stored depth bit for bit (the GL tests check this on the real context):
// the shading pass, which colours fragments at exactly the stored depth, relies on it.
// Copy mode is exact only where the context copies depth exactly (depthCopyIsExact).
class CsgZBufferStore {
 public:
  explicit CsgZBufferStore(bool copyMode);
  CsgZBufferStore(const CsgZBufferStore&) = delete;
  CsgZBufferStore& operator=(const CsgZBufferStore&) = delete;

  // Keeps the depth of the whole image, of one window rectangle or of several pairwise
  // disjoint ones (each inside the image's viewport). Changes no state.
  void save();
  void save(const CsgWindowRect& rect);
  void save(const std::vector<CsgWindowRect>& rects);
  // Writes the kept depth back through the depth test, over every rectangle of the last save
  // (or only over rect, which must lie inside one of them): with merge the result is the
  // per-pixel minimum of kept and current depth (GL_LESS), without it the kept depth
  // replaces the current one (GL_ALWAYS). Leaves in force: stencil test and face culling
  // off, colour writes off, depth test on, depth writes on, that depth function. That state
  // is all it changes. The caller's scissor test applies.
  void restore(bool merge);
  void restore(bool merge, const CsgWindowRect& rect);

 private:
  // Writes rect, which lies inside saved rectangle `index`, back from the store.
  void restoreRect(std::size_t index, const CsgWindowRect& rect);

  bool copy_ = false;
  VekViewport viewport_;
  // The image's viewport: the left half of viewport_ in copy mode.
  CsgWindowRect image_;
  // The non-empty rectangles of the last save, and in memory mode their depth one after the
  // other, each rows bottom to top, starting at the matching offset.
  std::vector<CsgWindowRect> saved_;
  std::vector<std::size_t> offsets_;
  std::vector<float> memory_;
};

// What a renderer's store does for the options: copy only where copy mode is asked for and
// the context copies depth exactly (options.depthCopiesExact), and otherwise go through
// memory.
bool storeCopies(const CsgOptions& options);
// Whether copy mode is asked for but goes through memory, as the program tells its user.
bool copyModeGoesThroughMemory(const CsgOptions& options);
// The line telling the user that copy mode goes through memory on this context.
const char* depthCopyNotice();

#endif
