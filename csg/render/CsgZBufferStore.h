// Saves the depth buffer that holds the CSG result so far and merges it back after a pass.
#ifndef TARNEL_CSG_RENDER_CSGZBUFFERSTORE_H
#define TARNEL_CSG_RENDER_CSGZBUFFERSTORE_H

#include <GL/gl.h>

#include <memory>

#include "toolkit/framebuffer/VekFrameBuffer.h"
#include "toolkit/framebuffer/VekViewport.h"

// Lives for one draw of a CSG algorithm: construct, then save / restore pairs.
//
// Copy mode keeps the saved depth inside the frame buffer: construction narrows the
// GL viewport to its left half, where the image is drawn, and the right half holds the
// copy (glCopyPixels). Both halves are width / 2 pixels wide, so an odd-width viewport
// loses its last column. The caller's GL_VIEWPORT_BIT push restores the viewport
// afterwards.
//
// Memory mode reads the depth buffer into memory and draws it back (glDrawPixels).
class CsgZBufferStore {
 public:
  explicit CsgZBufferStore(bool copyMode);
  CsgZBufferStore(const CsgZBufferStore&) = delete;
  CsgZBufferStore& operator=(const CsgZBufferStore&) = delete;

  // Keeps the depth of the image. In memory mode only the pack alignment changes.
  void save();
  // Writes the kept depth back through the depth test: with merge the result is the
  // per-pixel minimum of kept and current depth (GL_LESS), without it the kept depth
  // replaces the current one (GL_ALWAYS). Leaves in force: stencil test and face
  // culling off, colour writes off, depth test on, depth writes on, that depth
  // function. Before any save in memory mode, that state is all it changes.
  void restore(bool merge);
  // True while no depth has been read into memory; always true in copy mode.
  bool empty() const { return memory_ == nullptr; }

 private:
  bool copy_ = false;
  VekViewport viewport_;
  std::unique_ptr<VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT>> memory_;
};

#endif
