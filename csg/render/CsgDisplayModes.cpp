// The rendering modes that draw the selection without CSG: preview, wireframe, one depth
// layer, and the depth-complexity display.
#include "csg/render/CsgDisplayModes.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgHiddenPrimitives.h"
#include "csg/render/CsgStencilBits.h"
#include "toolkit/framebuffer/VekGLScope.h"

void displayPreview(VekShape& selection, const CsgOptions&, CsgStatistics&) {
  auto* tree = dynamic_cast<CsgNode*>(&selection);
  if (tree == nullptr) {
    selection.draw();
    return;
  }
  // A hidden primitive would only lose every depth test to its cover's faces; its colour is
  // still issued, as shapes drawn after it may inherit it.
  for (const PreviewPrimitive& primitive : previewPrimitives(*tree)) {
    if (primitive.hidden) {
      primitive.shape->applyColor();
    } else {
      primitive.shape->draw();
    }
  }
}

void displayWireframe(VekShape& selection, const CsgOptions&, CsgStatistics&) {
  const VekAttribScope polygon(GL_POLYGON_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  selection.draw();
}

void displayLayer(VekShape& selection, const CsgOptions& options, CsgStatistics&) {
  const VekAttribScope scope(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Layer pass: every fragment counts at its pixel whatever its depth, and only the one that
  // arrives at count `layer` (counted from 0 in drawing order) is written.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  passNthFragment(static_cast<unsigned int>(std::max(options.layer, 0)), kAllStencilBits);
  selection.draw();
}

void displayDepthComplexity(VekShape& selection, const CsgOptions&, CsgStatistics& statistics) {
  unsigned int k = 0;
  {
    // The count reads the stencil buffer back with its own pack alignment.
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    k = drawDepthComplexity(selection);
  }
  statistics.depthComplexity.active = true;
  statistics.depthComplexity.value += static_cast<int>(k);
}
