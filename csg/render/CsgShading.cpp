// The visible passes the CSG renderers end with: the result's shading, single primitives.
#include "csg/render/CsgShading.h"

#include <GL/gl.h>

#include "toolkit/framebuffer/VekGLScope.h"

void shadeProducts(const CsgProducts& products, const CsgOptions& options) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                             GL_POLYGON_BIT);
  // Shading pass: only fragments at exactly the result depth are coloured.
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glCullFace(GL_BACK);
  for (const CsgProduct& product : products) {
    for (const CsgProductItem& item : product.items) {
      if (item.intersected && item.primitive) {
        item.primitive->draw();
      }
    }
  }
  // Subtracted primitives show their inner faces.
  glCullFace(GL_FRONT);
  for (const CsgProduct& product : products) {
    for (const CsgProductItem& item : product.items) {
      if (!item.intersected && item.primitive) {
        item.primitive->draw();
      }
    }
  }
}

void drawSinglePrimitiveProducts(const CsgProducts& products) {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  for (const CsgProduct& product : products) {
    if (product.items.size() == 1) {
      product.items.front().drawFront();
    }
  }
}
