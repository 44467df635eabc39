// Overlap tests for spheres, upright cylinders and meshes, and the segment-box slab test they use.
#include "csg/model/CsgPrimitiveOverlap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/Mesh.h"

namespace {

// Allowed deviation in the decomposition tests and the width under which a segment counts
// as parallel to a slab.
constexpr double kTolerance = 0.0001;

// A sphere stays a sphere under uniform scaling, rotation and translation.
bool keepsSpheres(const MatrixDecomposition& d) {
  return d.uniformScale(kTolerance) && d.noShear(kTolerance) && d.noPerspective(kTolerance);
}

// Without rotation the axis stays parallel to z, so the test splits into z and xy.
bool keepsUpright(const MatrixDecomposition& d) {
  return d.noRotation(kTolerance) && d.noShear(kTolerance) && d.noPerspective(kTolerance);
}

// Touching spheres do not overlap.
int spheresOverlap(const CsgOverlapPrimitive& a, const CsgOverlapPrimitive& b) {
  const double radii = a.radius + b.radius;
  return dist2(a.centre, b.centre) < radii * radii ? 1 : 0;
}

// Cylinders whose z ranges touch count as overlapping when their circles do.
int cylindersOverlap(const CsgOverlapPrimitive& a, const CsgOverlapPrimitive& b) {
  if (a.zMax < b.zMin || b.zMax < a.zMin) return 0;
  const double radii = a.radius + b.radius;
  const Vector offset(a.centre.x - b.centre.x, a.centre.y - b.centre.y, 0.0);
  return offset.norm() < radii * radii ? 1 : 0;
}

// Meshes placed alike are taken to be pieces of one solid cut apart (the segments of a tube),
// which touch only where they share a face and otherwise lie apart.
int piecesOverlap(const Mesh& a, const Mesh& b) {
  if (!a.intersects(b)) return 0;
  for (const MeshTriangle& ta : a.triangles()) {
    for (const MeshTriangle& tb : b.triangles()) {
      if (ta.matches(tb)) return 2;
    }
  }
  for (const MeshQuad& qa : a.quads()) {
    for (const MeshQuad& qb : b.quads()) {
      if (qa.matches(qb)) return 2;
    }
  }
  return 0;
}

// A mesh against the bounding box of another shape: a box corner inside the mesh, or a
// triangle edge through the box. Quads are not tested.
int meshAgainstBox(const Mesh& mesh, const VekShape& other) {
  if (!mesh.intersects(other)) return 0;
  BoundingBox box;
  other.boundingBox(box);

  // The mesh compares points with its face planes as stored, so the corners are taken into
  // the mesh's own coordinates first.
  const Matrix toMesh = mesh.transformation().inverse();
  for (int corner = 0; corner < 8; ++corner) {
    const Vector point((corner & 1) != 0 ? box.max.x : box.min.x,
                       (corner & 2) != 0 ? box.max.y : box.min.y,
                       (corner & 4) != 0 ? box.max.z : box.min.z);
    if (mesh.inside(toMesh * point)) return 1;
  }

  std::unordered_map<const MeshVertex*, std::size_t> indices;
  for (const MeshVertex& vertex : mesh.vertices()) indices.emplace(&vertex, indices.size());
  const auto indexOf = [&indices](const MeshVertex* vertex) {
    const auto found = indices.find(vertex);
    assert(found != indices.end() && "primitivesOverlap: a triangle uses a foreign vertex");
    return found->second;
  };

  const Matrix& place = mesh.transformation();
  for (const MeshTriangle& triangle : mesh.triangles()) {
    if (triangle.vertexA() == nullptr) continue;
    const MeshVertex* corners[3] = {triangle.vertexA(), triangle.vertexB(), triangle.vertexC()};
    // Neighbouring triangles list a shared edge in opposite directions; testing it only
    // from the lower vertex index tests it once.
    static constexpr int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& edge : kEdges) {
      const MeshVertex* from = corners[edge[0]];
      const MeshVertex* to = corners[edge[1]];
      if (indexOf(from) >= indexOf(to)) continue;
      if (segmentHitsBox(place * from->position, place * to->position, box.min, box.max)) {
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

CsgOverlapPrimitive::CsgOverlapPrimitive(const VekShape& primitive)
    : shape(&primitive), mesh(dynamic_cast<const Mesh*>(&primitive)) {
  const Matrix& place = primitive.transformation();
  if (const auto* sphere = dynamic_cast<const GlutSphere*>(&primitive)) {
    const MatrixDecomposition d = place.decompose();
    if (keepsSpheres(d)) {
      roundSphere = true;
      // A mirroring transformation decomposes into negative scales; the sphere keeps its size.
      radius = std::fabs(sphere->radius() * d.scaleX);
      centre = place * VectorZero;
    }
  } else if (const auto* cylinder = dynamic_cast<const GlutCylinder*>(&primitive)) {
    const MatrixDecomposition d = place.decompose();
    if (keepsUpright(d)) {
      uprightCylinder = true;
      centre = place * VectorZero;
      const Vector top = place * Vector(0.0, 0.0, cylinder->height());
      zMin = std::min(centre.z, top.z);
      zMax = std::max(centre.z, top.z);
      // Scaled unequally in x and y the cross-section is an ellipse; the circle of its larger
      // half-axis encloses it, so no overlapping pair is ruled out.
      radius = std::fabs(cylinder->radius()) * std::max(std::fabs(d.scaleX), std::fabs(d.scaleY));
    }
  }
}

int primitivesOverlap(const VekShape& a, const VekShape& b, int fallback) {
  return primitivesOverlap(CsgOverlapPrimitive(a), CsgOverlapPrimitive(b), fallback);
}

int primitivesOverlap(const CsgOverlapPrimitive& a, const CsgOverlapPrimitive& b, int fallback) {
  // A sphere or cylinder whose transformation defeats its test falls through to the fallback,
  // since neither is a mesh.
  if (a.roundSphere && b.roundSphere) return spheresOverlap(a, b);
  if (a.uprightCylinder && b.uprightCylinder) return cylindersOverlap(a, b);
  if (a.mesh != nullptr && b.mesh != nullptr &&
      a.shape->transformation() == b.shape->transformation()) {
    return piecesOverlap(*a.mesh, *b.mesh);
  }
  if (a.mesh != nullptr) return meshAgainstBox(*a.mesh, *b.shape);
  if (b.mesh != nullptr) return meshAgainstBox(*b.mesh, *a.shape);
  return fallback;
}

bool segmentHitsBox(const Vector& p0, const Vector& p1, const Vector& boxMin,
                    const Vector& boxMax) {
  // Clips the parameter range [t0, t1] of p0 + t (p1 - p0) against the three slabs.
  const Vector d = p1 - p0;
  double t0 = 0.0;
  double t1 = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) > kTolerance) {
      const double inv = 1.0 / d[axis];
      const bool forward = d[axis] > 0.0;
      const double farPlane = forward ? boxMax[axis] : boxMin[axis];
      const double nearPlane = forward ? boxMin[axis] : boxMax[axis];
      const double tFar = (farPlane - p0[axis]) * inv;
      if (!(tFar >= t0)) return false;
      if (tFar < t1) t1 = tFar;
      const double tNear = (nearPlane - p0[axis]) * inv;
      if (tNear > t1) return false;
      if (tNear > t0) t0 = tNear;
    } else if (!(boxMin[axis] <= p0[axis] && p0[axis] <= boxMax[axis])) {
      return false;
    }
  }
  return t0 < t1;
}
