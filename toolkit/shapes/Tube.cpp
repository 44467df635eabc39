// Tube builder: sweeps a circle along a 3D path into a closed mesh, whole or in segments.
#include "toolkit/shapes/Tube.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

bool finite(const Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A unit vector perpendicular to the unit vector b, from which the first ring starts.
Vector perpendicular(const Vector& b) {
  Vector d;
  if (b.x > b.y && b.x > b.z) {
    d = cross(b, VectorY);
  } else if (b.y > b.z) {
    d = cross(b, VectorZ);
  } else {
    d = cross(b, VectorX);
  }
  if (d.length() == 0.0) {
    // b runs along the axis chosen above (-x and -z do); the axis that b leans on
    // least is never parallel to it.
    Vector size = b;
    size.abs();
    const Vector& least = size.x <= size.y && size.x <= size.z ? VectorX
                          : size.y <= size.z                   ? VectorY
                                                               : VectorZ;
    d = cross(b, least);
  }
  d.normalize();
  return d;
}

// Turns d about the axis b x d until it is perpendicular to the unit tangent b, so
// the rings twist as little as possible along the path.
Vector keepPerpendicular(const Vector& d, const Vector& b) {
  const Vector turnAxis = cross(b, d);
  if (turnAxis.length() == 0.0) {
    // The tangent turned onto d in one step: there is no least turn to take.
    return perpendicular(b);
  }
  // Rounding can push the dot product of unit vectors just past 1, where acos fails.
  const double angle = std::acos(std::clamp(dot(b, d), -1.0, 1.0)) - kHalfPi;
  Vector turned = matrixRotate(turnAxis, angle * degreesPerRadian) * d;
  turned.normalize();
  return turned;
}

// Bounding each count first keeps the product below from overflowing.
bool countsAcceptable(int slices, int stacks, bool segmented) {
  if (slices < 1 || stacks < 1 || stacks > tubeMaxStacks || slices > tubeMaxTriangles) {
    return false;
  }
  const long long n = slices;
  const long long s = stacks;
  const long long triangles = segmented ? 4 * n * s : 2 * n * (s + 1);
  return triangles <= tubeMaxTriangles;
}

// Appends one ring of vertices with the given normal for each.
template <class NormalOf>
void appendRing(Mesh& mesh, const std::vector<Vector>& ring, NormalOf normalOf) {
  for (const Vector& position : ring) {
    mesh.addVertex(MeshVertex{position, normalOf(position), VectorZero});
  }
}

}  // namespace

ReferenceCountPtr<VekShape> buildTube(const VekPath3D& path, double tubeRadius, int slices,
                                      int stacks, bool segmented) {
  if (!countsAcceptable(slices, stacks, segmented) || !std::isfinite(tubeRadius) ||
      tubeRadius == 0.0) {
    return {};
  }
  const std::size_t n = static_cast<std::size_t>(slices);

  std::vector<Vector> previous(n);
  std::vector<Vector> current(n);
  Vector d;
  Vector previousPoint;
  Vector previousTangent;

  ReferenceCountPtr<Mesh> first(new Mesh);
  ReferenceCountPtr<VekShapes> segments;
  Mesh* mesh = first.get();
  if (segmented) {
    segments = ReferenceCountPtr<VekShapes>(new VekShapes);
    segments->push_back(first);
  }

  // i = -1 only sets up the previous point, tangent and the reference vector d; the
  // ring at i = 0 is the first one faces are built on.
  for (int i = -1; i <= stacks; ++i) {
    const double t = static_cast<double>(i) / stacks;
    const Vector s = path.point(t);
    Vector b = path.tangent(t);
    b.normalize();
    if (!finite(s) || !finite(b) || b.length() == 0.0) {
      return {};
    }

    if (i == -1) {
      d = perpendicular(b);
    } else {
      d = keepPerpendicular(d, b);
      for (std::size_t k = 0; k < n; ++k) {
        const double degrees = static_cast<double>(k) * 360.0 / slices;
        current[k] = s + tubeRadius * (matrixRotate(b, degrees) * d);
        if (!finite(current[k])) {
          return {};
        }
      }

      // Start cap, facing back along the previous tangent.
      if (i == 1 || (segmented && i >= 1)) {
        const std::size_t l = mesh->vertices().size();
        appendRing(*mesh, previous, [&](const Vector&) { return -previousTangent; });
        mesh->addVertex(MeshVertex{previousPoint, -previousTangent, VectorZero});
        const MeshVertex& centre = mesh->vertex(l + n);
        for (std::size_t j = 0; j < n; ++j) {
          mesh->addTriangle(mesh->vertex(l + j), mesh->vertex(l + (j + 1) % n), centre);
        }
      }

      // Side: a band of 2n triangles between the previous and the current ring.
      if (i == 1 || segmented) {
        appendRing(*mesh, previous, [&](const Vector& p) { return p - previousPoint; });
      }
      appendRing(*mesh, current, [&](const Vector& p) { return p - s; });
      if (i >= 1) {
        const std::size_t c0 = mesh->vertices().size() - n;
        const std::size_t p0 = c0 - n;
        for (std::size_t j = 1; j <= n; ++j) {
          const MeshVertex& c = mesh->vertex(c0 + j % n);
          const MeshVertex& cBefore = mesh->vertex(c0 + j - 1);
          const MeshVertex& p = mesh->vertex(p0 + j % n);
          const MeshVertex& pBefore = mesh->vertex(p0 + j - 1);
          mesh->addTriangle(cBefore, c, pBefore);
          mesh->addTriangle(c, p, pBefore);
        }
      }
    }

    // End cap, facing along the tangent.
    if (i == stacks || (segmented && i >= 1)) {
      const std::size_t e = mesh->vertices().size();
      appendRing(*mesh, current, [&](const Vector&) { return b; });
      mesh->addVertex(MeshVertex{s, b, VectorZero});
      const MeshVertex& centre = mesh->vertex(e + n);
      for (std::size_t j = 1; j <= n; ++j) {
        mesh->addTriangle(mesh->vertex(e + j % n), mesh->vertex(e + j - 1), centre);
      }
    }

    if (segmented && i > 0 && i < stacks) {
      ReferenceCountPtr<Mesh> next(new Mesh);
      mesh = next.get();
      segments->push_back(next);
    }

    previousPoint = s;
    previousTangent = b;
    previous.swap(current);
  }

  if (segmented) {
    return segments;
  }
  return first;
}
