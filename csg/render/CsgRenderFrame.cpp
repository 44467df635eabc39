// The frame of every CSG renderer's call: its state, depth store, timing and shared set-up.
#include "csg/render/CsgRenderFrame.h"

#include <iostream>

#include "csg/render/CsgZBufferStore.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/shapes/VekStopwatch.h"

void runRenderPasses(CsgRenderPasses passes, const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics) {
  const VekStopwatch stopwatch;
  statistics.drawTime.active = true;
  // Put back by hand as well: llvmpipe's attribute pop was seen to leave the colour of the
  // last primitive drawn inside the scope instead.
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  {
    const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT |
                               GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_STENCIL_BUFFER_BIT |
                               GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    CsgZBufferStore store(storeCopies(options));
    if (viewportHasPixels()) {
      passes(products, options, statistics, store);
    }
    glPopClientAttrib();
  }
  glColor4fv(colour);
  glFinish();
  statistics.drawTime.value += stopwatch.ticks();
}

void beginInvisiblePasses(const CsgOptions& options) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_NORMALIZE);
  if (options.nvidiaHardware) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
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

void sayNoticeOnce(CsgStatistics& statistics, const std::string& line) {
  if (statistics.keepNotice(line)) std::cerr << line << std::endl;
}
