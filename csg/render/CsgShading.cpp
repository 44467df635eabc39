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

namespace {

// The lit state of the visible passes: colour writes on, no stencil test, culling as
// options.cullFaces says. The caller holds an attribute scope.
void beginVisiblePass(const CsgOptions& options) {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glCullFace(GL_BACK);
}

bool onlySinglePrimitiveProducts(const CsgProducts& products) {
  return std::all_of(products.begin(), products.end(),
                     [](const CsgProduct& product) { return product.items.size() == 1; });
}

}  // namespace

void shadeProducts(const CsgProducts& products, const CsgOptions& options) {
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                             GL_POLYGON_BIT);
  // Shading pass: only fragments at exactly the result depth are coloured.
  beginVisiblePass(options);
  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  for (VekShape* primitive : shadingOrder(products, true)) primitive->draw();
  // Subtracted primitives show their inner faces.
  glCullFace(GL_FRONT);
  for (VekShape* primitive : shadingOrder(products, false)) primitive->draw();
}

void shadeWithSinglePrimitiveProducts(const CsgProducts& products, const CsgOptions& options) {
  if (!options.cullFaces || !onlySinglePrimitiveProducts(products)) {
    // Single-primitive pass: their front faces, depth only.
    drawSinglePrimitiveProducts(products);
    shadeProducts(products, options);
    return;
  }
  const VekAttribScope scope(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                             GL_POLYGON_BIT);
  // Single-primitive shading pass: front faces lit, each kept where it is at least as near as
  // all before it. The depth ends as the depth pass leaves it, and the last fragment at the
  // nearest depth colours each pixel, the one the shading pass would colour it with.
  beginVisiblePass(options);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  for (VekShape* primitive : shadingOrder(products, true)) primitive->draw();
}

void drawSinglePrimitiveProducts(const CsgProducts& products) {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  for (const CsgProduct& product : products) {
    if (product.items.size() == 1) {
      product.items.front().drawFront();
    }
  }
}
