// One frame of a renderer as the viewer starts it, for the tests that compare frames with the
// exact reference.
#ifndef TARNEL_TESTS_CSG_RENDER_CSGFRAME_H
#define TARNEL_TESTS_CSG_RENDER_CSGFRAME_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"
#include "csg/render/CsgZBufferStore.h"
#include "csg/verify/CsgReference.h"
#include "tests/csg/render/CsgColourExpect.h"
#include "tests/csg/render/CsgDepthExpect.h"
#include "tests/csg/render/CsgFixtures.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"

namespace csgframe {

// Whether this context copies depth exactly, checked once.
inline bool contextCopiesDepthExactly() {
  static const bool exact = [] {
    VekViewport v;
    v.width = gltest::kWindowSize;
    v.height = gltest::kWindowSize;
    return depthCopyIsExact(v);
  }();
  return exact;
}

// Draws the products with the renderer in a frame as the viewer starts it: colour cleared to
// the background, depth test on, back faces culled, the view's matrices loaded. A copying
// store draws the image into the left half of the viewport, squeezed to its width; the right
// half holds the saved depth. Returns the width of the image.
inline int drawFrame(const CsgProducts& products, csgfixtures::Renderer render,
                     const CsgOptions& options, const CsgView& view) {
  CsgStatistics statistics;
  pixelexpect::resetState();
  glClearColor(csgcolour::kBackground[0] / 255.0f, csgcolour::kBackground[1] / 255.0f,
               csgcolour::kBackground[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  csgdepth::applyView(view);
  render(products, options, statistics);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  return storeCopies(options) ? view.width / 2 : view.width;
}

}  // namespace csgframe

#endif
