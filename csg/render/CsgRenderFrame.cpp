// The frame of every CSG renderer's call: its state, depth store, timing and shared set-up.
#include "csg/render/CsgRenderFrame.h"

#include "csg/render/CsgStencilBits.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/shapes/VekStopwatch.h"

namespace {

void markActive(CsgCounts counts, CsgStatistics& statistics) {
  const auto mark = [counts](CsgCounts count, auto& statistic) {
    if ((counts & count) != 0) statistic.active = true;
  };
  mark(csgCountSubtractions, statistics.subtractions);
  mark(csgCountIntersections, statistics.intersections);
  mark(csgCountDepthComplexity, statistics.depthComplexity);
  mark(csgCountFrontDepthComplexity, statistics.frontDepthComplexity);
  mark(csgCountBackDepthComplexity, statistics.backDepthComplexity);
  mark(csgCountStencilKBits, statistics.stencilKBits);
  mark(csgCountDepthClears, statistics.depthClears);
  mark(csgCountDepthReads, statistics.depthReads);
  mark(csgCountDepthWrites, statistics.depthWrites);
  mark(csgCountStencilClears, statistics.stencilClears);
  mark(csgCountStencilReads, statistics.stencilReads);
  mark(csgCountStencilWrites, statistics.stencilWrites);
  statistics.drawTime.active = true;
}

}  // namespace

void runRenderPasses(CsgRenderPasses passes, CsgCounts counts, const CsgProducts& products,
                     const CsgOptions& options, CsgStatistics& statistics) {
  // Real time, whatever the animation clock does: a frozen clock would read 0 for every pass.
  const int start = clockMilliseconds();
  markActive(counts, statistics);
  // Put back by hand as well: llvmpipe's attribute pop was seen to leave the colour of the
  // last primitive drawn inside the scope instead.
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  {
    const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT |
                               GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_STENCIL_BUFFER_BIT |
                               GL_CURRENT_BIT);
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    CsgZBufferStore store(storeCopies(options));
    if (viewportHasPixels()) {
      if (options.msDriver) touchMatrixStacks();
      // Invisible passes: depth and stencil only; every stencil clear resets all bits.
      beginInvisiblePasses(options);
      glStencilMask(kAllStencilBits);
      passes(products, options, statistics, store, stencilBitCount());
    }
  }
  glColor4fv(colour);
  glFinish();
  statistics.drawTime.value += clockMilliseconds() - start;
}

void beginInvisiblePasses(const CsgOptions& options) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_NORMALIZE);
  setInvisibleLighting(options);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
}

void setInvisibleLighting(const CsgOptions& options) {
  if (options.nvidiaHardware) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
}

bool viewportHasPixels() {
  const VekViewport viewport(true);
  return viewport.width > 0 && viewport.height > 0;
}

void touchMatrixStacks() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPopMatrix();
}
