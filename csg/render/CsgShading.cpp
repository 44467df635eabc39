// The visible passes the CSG renderers end with: the result's shading, single primitives.
#include "csg/render/CsgShading.h"

#include <GL/gl.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "toolkit/framebuffer/VekGLScope.h"

namespace {

// The primitives of the intersected (or the subtracted) items of every product, each drawn
// once, at its last place. Drawing a primitive again under GL_EQUAL without depth writes
// colours the same pixels the same way, so only the order of the last draws decides which
// primitive colours a pixel two of them reach.
std::vector<VekShape*> shadingOrder(const CsgProducts& products, bool intersected) {
  std::vector<VekShape*> order;
  std::unordered_set<VekShape*> seen;
  for (auto product = products.rbegin(); product != products.rend(); ++product) {
    for (auto item = product->items.rbegin(); item != product->items.rend(); ++item) {
      if (item->intersected == intersected && item->primitive &&
          seen.insert(item->primitive.get()).second) {
        order.push_back(item->primitive.get());
      }
    }
  }
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace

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
  for (VekShape* primitive : shadingOrder(products, true)) primitive->draw();
  // Subtracted primitives show their inner faces.
  glCullFace(GL_FRONT);
  for (VekShape* primitive : shadingOrder(products, false)) primitive->draw();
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
