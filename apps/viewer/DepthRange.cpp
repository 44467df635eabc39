// The viewer's depth range: the limits its keys keep to, and whether the near or far plane
// cuts the primitives of a selection.
#include "apps/viewer/DepthRange.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "csg/verify/CsgReference.h"
#include "toolkit/math/BoundingBox.h"

bool usableDepthRange(double zNear, double zFar) {
  const double range = std::fabs(zFar - zNear);
  const double farthest = std::max(std::fabs(zNear), std::fabs(zFar));
  return range >= kMinDepthRange && farthest <= kMaxDepthPlane &&
         range >= farthest * kMinDepthRangeShare;
}

namespace {

// The window depths of the points under the matrix, widening [low, high].
void widen(const Matrix& windowFrom, const Vector& point, double& low, double& high) {
  const double z = (windowFrom * point).z;
  low = std::min(low, z);
  high = std::max(high, z);
}

}  // namespace

DepthCut depthCut(const CsgProducts& products, const Matrix& windowFromModel) {
  DepthCut cut;
  std::set<const VekShape*> seen;
  for (const CsgProduct& product : products) {
    for (const CsgProductItem& item : product.items) {
      const VekShape* shape = item.primitive.get();
      if (shape == nullptr || !seen.insert(shape).second) continue;
      BoundingBox box;
      shape->boundingBox(box);
      if (!box.defined) continue;
      double low = HUGE_VAL, high = -HUGE_VAL;
      for (int corner = 0; corner < 8; ++corner) {
        const Vector point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                           corner & 4 ? box.max.z : box.min.z);
        widen(windowFromModel, point, low, high);
      }
      if (low >= 0.0 && high <= 1.0) continue;
      // The box reaches past a plane; the polyhedron inside it may not, a sphere turned so
      // that a corner of its box points at the eye for one.
      std::vector<csgreference::Triangle> triangles;
      if (csgreference::shapeTriangles(*shape, triangles)) {
        const Matrix windowFromLocal = shape->transformation() * windowFromModel;
        low = HUGE_VAL;
        high = -HUGE_VAL;
        for (const csgreference::Triangle& t : triangles) {
          for (const Vector* v : {&t.a, &t.b, &t.c}) widen(windowFromLocal, *v, low, high);
        }
      }
      cut.nearPlane = cut.nearPlane || low < 0.0;
      cut.farPlane = cut.farPlane || high > 1.0;
    }
  }
  return cut;
}

std::string depthCutText(const DepthCut& cut) {
  if (cut.nearPlane && cut.farPlane) return "the near and far planes cut the selected tree";
  if (cut.nearPlane) return "the near plane cuts the selected tree";
  if (cut.farPlane) return "the far plane cuts the selected tree";
  return "";
}
