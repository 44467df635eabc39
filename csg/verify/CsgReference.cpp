// An exact CPU reference for CSG images: the nearest surface of a CSG tree per pixel.
//
// The reference intersects the very polyhedra the shapes draw (freeglut's and GLU's
// tessellations), not the smooth solids they stand for, so its depths agree with the
// rasteriser's inside the silhouettes as well as on them: the only differences left are
// GL's float arithmetic and its 24-bit depth buffer, a few millionths of the depth range.
// Comparisons allow for that and pass over a band along silhouettes and depth jumps, where
// a pixel centre within rounding of an edge may fall to either side.
#include "csg/verify/CsgReference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>
#include <utility>

#include "csg/model/CsgNode.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/Mesh.h"

namespace csgreference {

namespace {

constexpr double kPi = 3.141592653589793;

// Turns every triangle to face away from a point inside the convex solid.
void faceOutwards(std::vector<Triangle>& triangles, const Vector& inside) {
  for (Triangle& t : triangles) {
    if (dot(planeNormal(t.a, t.b, t.c), t.a - inside) < 0.0) std::swap(t.b, t.c);
  }
}

// The quad a, b, c, d as two triangles.
void addQuad(std::vector<Triangle>& triangles, const Vector& a, const Vector& b, const Vector& c,
             const Vector& d) {
  triangles.push_back({a, b, c});
  triangles.push_back({a, c, d});
}

// A closed fan from the centre over the polygon's vertices.
void addFan(std::vector<Triangle>& triangles, const Vector& centre,
            const std::vector<Vector>& polygon) {
  for (std::size_t j = 0; j < polygon.size(); ++j)
    triangles.push_back({centre, polygon[j], polygon[(j + 1) % polygon.size()]});
}

// GLU's circle: slices points at (sin a, cos a) * radius, a = 2 pi * j / slices, at height z.
std::vector<Vector> gluCircle(double radius, int slices, double z) {
  std::vector<Vector> circle;
  for (int j = 0; j < slices; ++j) {
    const double a = 2.0 * kPi * j / slices;
    circle.emplace_back(radius * std::sin(a), radius * std::cos(a), z);
  }
  return circle;
}

void sphereTriangles(const GlutSphere& sphere, std::vector<Triangle>& triangles) {
  const double r = sphere.radius();
  const int slices = sphere.slices();
  const int stacks = sphere.stacks();
  std::vector<std::vector<Vector>> rings;
  for (int i = 1; i < stacks; ++i) {
    const double polar = kPi * i / stacks;
    std::vector<Vector> ring;
    for (int j = 0; j < slices; ++j) {
      const double azimuth = 2.0 * kPi * j / slices;
      ring.emplace_back(r * std::sin(polar) * std::cos(azimuth),
                        r * std::sin(polar) * std::sin(azimuth), r * std::cos(polar));
    }
    rings.push_back(ring);
  }
  if (rings.empty()) return;
  addFan(triangles, Vector(0.0, 0.0, r), rings.front());
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int j = 0; j < slices; ++j) {
      const int k = (j + 1) % slices;
      addQuad(triangles, rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j]);
    }
  }
  addFan(triangles, Vector(0.0, 0.0, -r), rings.back());
  faceOutwards(triangles, VectorZero);
}

void cylinderTriangles(const GlutCylinder& cylinder, std::vector<Triangle>& triangles) {
  const double h = cylinder.height();
  const std::vector<Vector> bottom = gluCircle(cylinder.radius(), cylinder.slices(), 0.0);
  const std::vector<Vector> top = gluCircle(cylinder.radius(), cylinder.slices(), h);
  for (std::size_t j = 0; j < bottom.size(); ++j) {
    const std::size_t k = (j + 1) % bottom.size();
    addQuad(triangles, bottom[j], bottom[k], top[k], top[j]);
  }
  addFan(triangles, Vector(0.0, 0.0, 0.0), bottom);
  addFan(triangles, Vector(0.0, 0.0, h), top);
  faceOutwards(triangles, Vector(0.0, 0.0, h / 2.0));
}

void coneTriangles(const GlutCone& cone, std::vector<Triangle>& triangles) {
  const double h = cone.height();
  const std::vector<Vector> base = gluCircle(cone.base(), cone.slices(), 0.0);
  addFan(triangles, Vector(0.0, 0.0, h), base);
  addFan(triangles, VectorZero, base);
  faceOutwards(triangles, Vector(0.0, 0.0, h / 4.0));
}

// GLUT's torus: rings steps around the z axis, sides steps around the tube, both from
// angle 0, joined in quads. Each quad faces away from the tube's centre line beside it, as
// a torus has no single inside point.
void torusTriangles(const GlutTorus& torus, std::vector<Triangle>& triangles) {
  const double tube = torus.innerRadius();
  const double centre = torus.outerRadius();
  const int rings = torus.rings();
  const int sides = torus.sides();
  const auto point = [&](int ring, int side) {
    const double around = 2.0 * kPi * ring / rings;
    const double across = 2.0 * kPi * side / sides;
    const double reach = centre + tube * std::cos(across);
    return Vector(reach * std::cos(around), reach * std::sin(around), tube * std::sin(across));
  };
  for (int i = 0; i < rings; ++i) {
    const double middle = 2.0 * kPi * (i + 0.5) / rings;
    const Vector core(centre * std::cos(middle), centre * std::sin(middle), 0.0);
    for (int j = 0; j < sides; ++j) {
      std::vector<Triangle> quad;
      addQuad(quad, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
      faceOutwards(quad, core);
      triangles.insert(triangles.end(), quad.begin(), quad.end());
    }
  }
}

void cubeTriangles(const GlutCube& cube, std::vector<Triangle>& triangles) {
  const double s = cube.size() / 2.0;
  for (int axis = 0; axis < 3; ++axis) {
    for (double side : {-s, s}) {
      Vector corner[4];
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const double us[4] = {-s, s, s, -s};
      const double vs[4] = {-s, -s, s, s};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = side;
        corner[k][u] = us[k];
        corner[k][v] = vs[k];
      }
      addQuad(triangles, corner[0], corner[1], corner[2], corner[3]);
    }
  }
  faceOutwards(triangles, VectorZero);
}

void meshTriangles(const Mesh& mesh, std::vector<Triangle>& triangles) {
  for (const MeshTriangle& t : mesh.triangles())
    triangles.push_back({t.vertexA()->position, t.vertexB()->position, t.vertexC()->position});
  for (const MeshQuad& q : mesh.quads())
    addQuad(triangles, q.vertexA()->position, q.vertexB()->position, q.vertexC()->position,
            q.vertexD()->position);
}

// One face met by a ray: its parameter and +1 entering the solid, -1 leaving it.
struct Crossing {
  double t;
  int sign;
};

// Whether a point exactly on the edge from p to q (counter-clockwise order, seen along the
// ray) belongs to this triangle. Of two triangles that share the edge and face the same way
// it belongs to exactly one, since they run along it in opposite directions.
bool ownsEdge(double px, double py, double qx, double qy) {
  const double dx = qx - px;
  const double dy = qy - py;
  return dy > 0.0 || (dy == 0.0 && dx < 0.0);
}

// The ray and one triangle, in a frame sheared so that the ray runs along its own axis: the
// edge functions u, v, w of the ray's foot decide the hit, with exact ties resolved by
// ownsEdge (after Woop, Benthin and Wald's watertight ray-triangle test).
bool meet(const Triangle& triangle, const Vector& origin, const Vector& direction,
          Crossing& crossing) {
  const int kz = direction.dominant();
  int kx = (kz + 1) % 3;
  int ky = (kx + 1) % 3;
  if (direction[kz] < 0.0) std::swap(kx, ky);
  const double sx = direction[kx] / direction[kz];
  const double sy = direction[ky] / direction[kz];
  const Vector a = triangle.a - origin;
  const Vector b = triangle.b - origin;
  const Vector c = triangle.c - origin;
  const double ax = a[kx] - sx * a[kz], ay = a[ky] - sy * a[kz];
  const double bx = b[kx] - sx * b[kz], by = b[ky] - sy * b[kz];
  const double cx = c[kx] - sx * c[kz], cy = c[ky] - sy * c[kz];
  double u = bx * cy - by * cx;
  double v = cx * ay - cy * ax;
  double w = ax * by - ay * bx;
  const double det = u + v + w;
  if (det == 0.0) return false;
  // Seen along the ray the triangle runs a, b, c counter-clockwise when det > 0; otherwise
  // its edges are taken in the reverse order.
  const bool ccw = det > 0.0;
  if (!ccw) {
    u = -u;
    v = -v;
    w = -w;
  }
  const auto inside = [ccw](double e, double px, double py, double qx, double qy) {
    if (e != 0.0) return e > 0.0;
    return ccw ? ownsEdge(px, py, qx, qy) : ownsEdge(qx, qy, px, py);
  };
  if (!inside(u, bx, by, cx, cy) || !inside(v, cx, cy, ax, ay) || !inside(w, ax, ay, bx, by))
    return false;
  const double s = ccw ? 1.0 : -1.0;
  crossing.t = s * (u * a[kz] + v * b[kz] + w * c[kz]) / det / direction[kz];
  crossing.sign = dot(planeNormal(triangle.a, triangle.b, triangle.c), direction) < 0.0 ? 1 : -1;
  return true;
}

// The spans of a ray's crossings with a closed polyhedron, counted by winding.
Spans windingSpans(std::vector<Crossing>& crossings) {
  // At equal parameters leaving goes first, so a ray grazing an edge opens no span.
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
    return x.t < y.t || (x.t == y.t && x.sign < y.sign);
  });
  Spans spans;
  int winding = 0;
  double enter = 0.0;
  for (const Crossing& c : crossings) {
    const int before = winding;
    winding += c.sign;
    if (before <= 0 && winding > 0) enter = c.t;
    if (before > 0 && winding <= 0 && enter < c.t) spans.push_back({enter, c.t});
  }
  return spans;
}

// Whether the whole line through origin along direction misses the box from low to high.
bool missesBox(const Vector& low, const Vector& high, const Vector& origin,
               const Vector& direction) {
  double enter = -HUGE_VAL;
  double leave = HUGE_VAL;
  for (int k = 0; k < 3; ++k) {
    if (direction[k] == 0.0) {
      if (origin[k] < low[k] || origin[k] > high[k]) return true;
      continue;
    }
    double t0 = (low[k] - origin[k]) / direction[k];
    double t1 = (high[k] - origin[k]) / direction[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter > leave;
}

}  // namespace

namespace {

// Records `other` as the second face at a boundary, unless one is recorded already.
void alsoOn(Surface& too, const Surface& other) {
  if (too.shape == nullptr) too = other;
}

}  // namespace

Spans unite(const Spans& a, const Spans& b, double tolerance) {
  Spans all(a);
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end(), [](const Span& x, const Span& y) { return x.enter < y.enter; });
  Spans result;
  for (const Span& s : all) {
    // A gap no wider than the tolerance is a face the two solids share: it closes.
    if (result.empty() || s.enter > result.back().leave + tolerance) {
      result.push_back(s);
      continue;
    }
    Span& back = result.back();
    if (s.enter <= back.enter + tolerance) alsoOn(back.enteredToo, s.entered);
    if (s.leave > back.leave + tolerance) {
      back.leave = s.leave;
      back.left = s.left;
      back.leftToo = s.leftToo;
    } else if (s.leave >= back.leave - tolerance) {
      alsoOn(back.leftToo, s.left);
    }
  }
  return result;
}

Spans intersect(const Spans& a, const Spans& b, double tolerance) {
  Spans result;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool aEntersLater = a[i].enter >= b[j].enter;
    const Span& from = aEntersLater ? a[i] : b[j];
    const Span& fromToo = aEntersLater ? b[j] : a[i];
    const bool aLeavesFirst = a[i].leave <= b[j].leave;
    const Span& to = aLeavesFirst ? a[i] : b[j];
    const Span& toToo = aLeavesFirst ? b[j] : a[i];
    // Shorter than the tolerance: the two touch on opposite faces, which bound no solid.
    if (to.leave - from.enter > tolerance) {
      Span common(from.enter, to.leave, from.entered, to.left);
      common.enteredToo = from.enteredToo;
      common.leftToo = to.leftToo;
      if (fromToo.enter >= from.enter - tolerance) alsoOn(common.enteredToo, fromToo.entered);
      if (toToo.leave <= to.leave + tolerance) alsoOn(common.leftToo, toToo.left);
      result.push_back(common);
    }
    if (a[i].leave < b[j].leave)
      ++i;
    else
      ++j;
  }
  return result;
}

Spans subtract(const Spans& a, const Spans& b, double tolerance) {
  Spans result;
  std::size_t j = 0;
  for (Span s : a) {
    // Subtracted spans that end before s begins, or where it begins: touching faces of
    // opposite orientation leave s whole, the subtracted face a second face at its front.
    while (j < b.size() && b[j].leave <= s.enter + tolerance) {
      if (b[j].leave >= s.enter - tolerance) alsoOn(s.enteredToo, b[j].left);
      ++j;
    }
    std::size_t k = j;
    while (k < b.size() && b[k].enter < s.leave - tolerance) {
      // A subtracted span's ends swap roles: the solid leaves where it enters and enters again
      // where it leaves, on its back face. One that enters where s does (within the
      // tolerance) covers s's front face with a face of the same orientation: no piece.
      if (b[k].enter > s.enter + tolerance) {
        Span piece(s.enter, b[k].enter, s.entered, b[k].entered);
        piece.enteredToo = s.enteredToo;
        piece.leftToo = b[k].enteredToo;
        result.push_back(piece);
      }
      s.enter = b[k].leave;
      s.entered = b[k].left;
      s.enteredToo = b[k].leftToo;
      ++k;
    }
    if (s.leave - s.enter > tolerance) result.push_back(s);
  }
  return result;
}

bool shapeTriangles(const VekShape& shape, std::vector<Triangle>& triangles) {
  triangles.clear();
  if (const auto* sphere = dynamic_cast<const GlutSphere*>(&shape)) {
    sphereTriangles(*sphere, triangles);
  } else if (const auto* cylinder = dynamic_cast<const GlutCylinder*>(&shape)) {
    cylinderTriangles(*cylinder, triangles);
  } else if (const auto* cone = dynamic_cast<const GlutCone*>(&shape)) {
    // Without its base disk the cone is no closed solid.
    if (!cone->closed()) return false;
    coneTriangles(*cone, triangles);
  } else if (const auto* cube = dynamic_cast<const GlutCube*>(&shape)) {
    cubeTriangles(*cube, triangles);
  } else if (const auto* torus = dynamic_cast<const GlutTorus*>(&shape)) {
    torusTriangles(*torus, triangles);
  } else if (const auto* mesh = dynamic_cast<const Mesh*>(&shape)) {
    meshTriangles(*mesh, triangles);
  } else {
    return false;
  }
  return true;
}

Spans polyhedronSpans(const std::vector<Triangle>& triangles, const Vector& origin,
                      const Vector& direction) {
  std::vector<Crossing> crossings;
  for (const Triangle& t : triangles) {
    Crossing c{};
    if (meet(t, origin, direction, c)) crossings.push_back(c);
  }
  return windingSpans(crossings);
}

}  // namespace csgreference

using csgreference::Crossing;
using csgreference::Span;
using csgreference::Spans;

namespace {

// Where a ray o + t d runs inside the quadric A t^2 + B t + C <= 0 and inside the slab
// zLow <= z <= zHigh of its z coordinate oz + t dz.
Spans quadricSpans(double a, double b, double c, double oz, double dz, double zLow, double zHigh) {
  double low = -HUGE_VAL;
  double high = HUGE_VAL;
  if (dz != 0.0) {
    low = (zLow - oz) / dz;
    high = (zHigh - oz) / dz;
    if (low > high) std::swap(low, high);
  } else if (oz < zLow || oz > zHigh) {
    return {};
  }
  std::vector<std::pair<double, double>> inside;
  if (a == 0.0) {
    if (b == 0.0) {
      if (c <= 0.0) inside.push_back({-HUGE_VAL, HUGE_VAL});
    } else if (b > 0.0) {
      inside.push_back({-HUGE_VAL, -c / b});
    } else {
      inside.push_back({-c / b, HUGE_VAL});
    }
  } else {
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant <= 0.0) {
      if (a < 0.0) inside.push_back({-HUGE_VAL, HUGE_VAL});
    } else {
      // The numerically stable pair of roots.
      const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
      double t0 = q / a;
      double t1 = c / q;
      if (t0 > t1) std::swap(t0, t1);
      if (a > 0.0) {
        inside.push_back({t0, t1});
      } else {
        inside.push_back({-HUGE_VAL, t0});
        inside.push_back({t1, HUGE_VAL});
      }
    }
  }
  Spans spans;
  for (const auto& [from, to] : inside) {
    const double enter = std::max(from, low);
    const double leave = std::min(to, high);
    if (enter < leave) spans.push_back({enter, leave});
  }
  return spans;
}

// The spans of a ray (in the shape's local coordinates) through the smooth solid of a sphere,
// cylinder or closed cone; false for any other shape.
bool smoothSpans(const VekShape& shape, const Vector& o, const Vector& d, Spans& spans) {
  const double a = d.x * d.x + d.y * d.y;
  const double b = 2.0 * (o.x * d.x + o.y * d.y);
  const double c = o.x * o.x + o.y * o.y;
  if (const auto* sphere = dynamic_cast<const GlutSphere*>(&shape)) {
    const double r = sphere->radius();
    spans = quadricSpans(a + d.z * d.z, b + 2.0 * o.z * d.z, c + o.z * o.z - r * r, o.z, d.z,
                         -HUGE_VAL, HUGE_VAL);
  } else if (const auto* cylinder = dynamic_cast<const GlutCylinder*>(&shape)) {
    const double r = cylinder->radius();
    spans = quadricSpans(a, b, c - r * r, o.z, d.z, 0.0, cylinder->height());
  } else if (const auto* cone = dynamic_cast<const GlutCone*>(&shape)) {
    if (!cone->closed()) return false;
    // Inside where x^2 + y^2 <= (k (h - z))^2, k = base / height, below the apex.
    const double h = cone->height();
    const double k = cone->base() / h;
    const double k2 = k * k;
    const double hz = h - o.z;
    spans = quadricSpans(a - k2 * d.z * d.z, b + 2.0 * k2 * hz * d.z, c - k2 * hz * hz, o.z, d.z,
                         0.0, h);
  } else {
    return false;
  }
  return true;
}

// The box around a smooth primitive in its local coordinates; false for a shape drawn as
// faces only.
bool smoothBox(const VekShape& shape, Vector& low, Vector& high) {
  if (const auto* sphere = dynamic_cast<const GlutSphere*>(&shape)) {
    const double r = sphere->radius();
    low = Vector(-r, -r, -r);
    high = Vector(r, r, r);
  } else if (const auto* cylinder = dynamic_cast<const GlutCylinder*>(&shape)) {
    const double r = cylinder->radius();
    low = Vector(-r, -r, 0.0);
    high = Vector(r, r, cylinder->height());
  } else if (const auto* cone = dynamic_cast<const GlutCone*>(&shape)) {
    const double r = cone->base();
    low = Vector(-r, -r, 0.0);
    high = Vector(r, r, cone->height());
  } else {
    return false;
  }
  return true;
}

// The ray through the centre of pixel (x, y) from window depth 0 to 1, in model coordinates.
void centreRay(const Matrix& modelFromWindow, int x, int y, Vector& from, Vector& to) {
  // GL samples coverage and depth at the pixel centre.
  from = modelFromWindow * Vector(x + 0.5, y + 0.5, 0.0);
  to = modelFromWindow * Vector(x + 0.5, y + 0.5, 1.0);
}

// A face seen edge-on, as the segment it projects to in window coordinates, and its
// nearest window depth; `seen` is false for any other face.
struct EdgeOn {
  bool seen = false;
  Vector from;
  Vector to;
  double nearest = 1.0;
};

// Faces narrower than this in the window (in pixels) are seen edge-on: no rasteriser can
// tell a pixel centre on one side of them from one on the other, as GL places vertices on a
// grid of 1/256 pixel or coarser.
constexpr double kEdgeOnWidth = 1.0 / 256.0;

// The face with the given corners (local coordinates) if it is seen edge-on.
EdgeOn edgeOnFace(const Matrix& windowFromLocal, const std::vector<Vector>& corners) {
  EdgeOn face;
  if (corners.size() != 3) return face;
  const Vector a = windowFromLocal * corners[0];
  const Vector b = windowFromLocal * corners[1];
  const Vector c = windowFromLocal * corners[2];
  const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  // The segment is the longest side; the width is twice the area over it.
  Vector ends[3][2] = {{a, b}, {b, c}, {c, a}};
  double longest = 0.0;
  for (const auto& e : ends) {
    const double length = std::hypot(e[1].x - e[0].x, e[1].y - e[0].y);
    if (length > longest) {
      longest = length;
      face.from = e[0];
      face.to = e[1];
    }
  }
  face.seen = longest > 0.0 && area / longest < kEdgeOnWidth;
  face.nearest = std::min({a.z, b.z, c.z});
  return face;
}

// Marks the pixels whose centres lie within half a pixel of the edge-on face where its
// nearest point is not behind the surface the image holds.
void markEdgeOn(const EdgeOn& face, CsgReferenceImage& image) {
  if (!face.seen) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(face.from.x, face.to.x) - 1.5)));
  const int x1 = std::min(image.width - 1,
                          static_cast<int>(std::ceil(std::max(face.from.x, face.to.x) + 0.5)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(face.from.y, face.to.y) - 1.5)));
  const int y1 = std::min(image.height - 1,
                          static_cast<int>(std::ceil(std::max(face.from.y, face.to.y) + 0.5)));
  const double dx = face.to.x - face.from.x;
  const double dy = face.to.y - face.from.y;
  const double length2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - face.from.x;
      const double py = y + 0.5 - face.from.y;
      const double along = std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
      if (std::hypot(px - along * dx, py - along * dy) > 0.5) continue;
      const std::size_t p = static_cast<std::size_t>(y) * image.width + x;
      if (face.nearest <= image.depth[p] + csgreference::kCoincident) image.edgeOn[p] = true;
    }
  }
}

}  // namespace

Matrix CsgView::orthographic(const VekOrtho& volume) {
  Matrix projection;
  projection[0] = 2.0 / (volume.right - volume.left);
  projection[5] = 2.0 / (volume.top - volume.bottom);
  projection[10] = -2.0 / (volume.zFar - volume.zNear);
  projection[12] = -(volume.right + volume.left) / (volume.right - volume.left);
  projection[13] = -(volume.top + volume.bottom) / (volume.top - volume.bottom);
  projection[14] = -(volume.zFar + volume.zNear) / (volume.zFar - volume.zNear);
  return projection;
}

Matrix CsgView::windowFromModel() const {
  // Normalised device coordinates [-1, 1] to pixels and to the depth range [0, 1].
  const Matrix viewport = matrixScale(Vector(width / 2.0, height / 2.0, 0.5)) *
                          matrixTranslate(Vector(width / 2.0, height / 2.0, 0.5));
  return modelView * projection * viewport;
}

void CsgView::pixelRay(int x, int y, Vector& from, Vector& to) const {
  centreRay(windowFromModel().inverse(), x, y, from, to);
}

std::vector<bool> CsgReferenceImage::silhouetteBand(double jump) const {
  std::vector<bool> band(depth.size(), false);
  if (edgeOn.size() == band.size()) band = edgeOn;
  const auto index = [this](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t p = index(x, y);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t q = index(nx, ny);
          if (covered[p] != covered[q] || (covered[p] && std::fabs(depth[p] - depth[q]) > jump)) {
            band[p] = true;
            band[q] = true;
          }
        }
      }
    }
  }
  return band;
}

std::vector<double> CsgReferenceImage::depthSteps(double jump) const {
  std::vector<double> steps(depth.size(), 0.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * width + x;
      if (!covered[p]) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t q = static_cast<std::size_t>(ny) * width + nx;
          const double step = std::fabs(depth[p] - depth[q]);
          if (covered[q] && step <= jump) steps[p] = std::max(steps[p], step);
        }
      }
    }
  }
  return steps;
}

CsgReference::CsgReference(const ReferenceCountPtr<VekShape>& root, Surfaces surfaces)
    : smooth_(surfaces == Surfaces::smooth) {
  root_ = add(root);
}

int CsgReference::add(const ReferenceCountPtr<VekShape>& shape) {
  if (!shape) {
    error_ = "a node without an operand";
    return -1;
  }
  Node node;
  if (const auto* inner = dynamic_cast<const CsgNode*>(shape.get())) {
    node.operation = inner->operation();
    node.left = add(inner->left());
    node.right = add(inner->right());
  } else if (csgreference::shapeTriangles(*shape, node.triangles)) {
    node.shape = shape.get();
    node.parentFromLocal = shape->transformation();
    node.localFromParent = shape->transformation().inverse();
    node.low = Vector(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    node.high = -node.low;
    for (const csgreference::Triangle& t : node.triangles) {
      for (const Vector& p : {t.a, t.b, t.c}) {
        node.low.vmin(p);
        node.high.vmax(p);
      }
    }
    node.smooth = smooth_ && smoothBox(*shape, node.low, node.high);
  } else {
    error_ = "no triangles for \"" + shape->name() + "\" (" + shape->description() + ")";
  }
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

Spans CsgReference::spans(const Vector& from, const Vector& to) const {
  if (!valid()) return {};
  return nodeSpans(root_, from, to, nullptr);
}

Spans CsgReference::nodeSpans(int index, const Vector& from, const Vector& to,
                              const PixelCull* cull) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.operation < 0) {
    if (cull != nullptr) {
      const PixelBox& e = (*cull->extents)[static_cast<std::size_t>(index)];
      if (cull->x < e.x0 || cull->x > e.x1 || cull->y < e.y0 || cull->y > e.y1) return {};
    }
    const Vector origin = node.localFromParent * from;
    const Vector direction = node.localFromParent * to - origin;
    if (csgreference::missesBox(node.low, node.high, origin, direction)) return {};
    Spans spans;
    if (node.smooth) {
      smoothSpans(*node.shape, origin, direction, spans);
    } else if (cull == nullptr) {
      spans = csgreference::polyhedronSpans(node.triangles, origin, direction);
    } else {
      const std::vector<PixelBox>& boxes = (*cull->boxes)[static_cast<std::size_t>(index)];
      std::vector<Crossing> crossings;
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        const PixelBox& b = boxes[k];
        if (cull->x < b.x0 || cull->x > b.x1 || cull->y < b.y0 || cull->y > b.y1) continue;
        Crossing c{};
        if (csgreference::meet(node.triangles[k], origin, direction, c)) crossings.push_back(c);
      }
      spans = csgreference::windingSpans(crossings);
    }
    for (Span& s : spans) {
      s.entered = {node.shape, true};
      s.left = {node.shape, false};
    }
    return spans;
  }
  Spans left = nodeSpans(node.left, from, to, cull);
  // Nothing intersected with or subtracted from nothing leaves nothing.
  if (left.empty() && node.operation != csgUnion) return {};
  Spans right = nodeSpans(node.right, from, to, cull);
  // The common cases without a new list: most rays miss most drills of a drilled block.
  if (right.empty()) {
    if (node.operation == csgIntersection) return {};
    return left;
  }
  if (left.empty()) return right;
  switch (node.operation) {
    case csgIntersection:
      return csgreference::intersect(left, right);
    case csgDifference:
      return csgreference::subtract(left, right);
    default:
      return csgreference::unite(left, right);
  }
}

CsgReferenceImage CsgReference::render(const CsgView& view, unsigned threads) const {
  CsgReferenceImage image;
  image.width = view.width;
  image.height = view.height;
  const std::size_t size = static_cast<std::size_t>(view.width) * view.height;
  image.depth.assign(size, 1.0);
  image.covered.assign(size, false);
  image.surface.assign(size, csgreference::Surface{});
  image.surfaceToo.assign(size, csgreference::Surface{});
  image.edgeOn.assign(size, false);
  if (!valid() || size == 0) return image;
  const Matrix windowFromModel = view.windowFromModel();
  std::vector<EdgeOn> edgeOnFaces;
  std::vector<std::vector<PixelBox>> boxes(nodes_.size());
  std::vector<PixelBox> extents(nodes_.size(), PixelBox{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL});
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if (node.operation >= 0) continue;
    const Matrix windowFromLocal = node.parentFromLocal * windowFromModel;
    // A smooth primitive has one rectangle, its box's; a faceted one one per face.
    std::vector<std::vector<Vector>> outlines;
    if (node.smooth) {
      std::vector<Vector> corners;
      for (int k = 0; k < 8; ++k)
        corners.emplace_back(k & 1 ? node.high.x : node.low.x, k & 2 ? node.high.y : node.low.y,
                             k & 4 ? node.high.z : node.low.z);
      outlines.push_back(corners);
    } else {
      for (const csgreference::Triangle& t : node.triangles) outlines.push_back({t.a, t.b, t.c});
    }
    for (const std::vector<Vector>& outline : outlines) {
      // A margin far beyond the rounding of either computation keeps the culling exact.
      constexpr double margin = 1e-6;
      PixelBox b{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
      if (!node.smooth) edgeOnFaces.push_back(edgeOnFace(windowFromLocal, outline));
      for (const Vector& p : outline) {
        const Vector w = windowFromLocal * p;
        b.x0 = std::min(b.x0, w.x - margin);
        b.x1 = std::max(b.x1, w.x + margin);
        b.y0 = std::min(b.y0, w.y - margin);
        b.y1 = std::max(b.y1, w.y + margin);
      }
      boxes[i].push_back(b);
      PixelBox& e = extents[i];
      e = {std::min(e.x0, b.x0), std::max(e.x1, b.x1), std::min(e.y0, b.y0), std::max(e.y1, b.y1)};
    }
  }
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(view.height));
  // Interleaved rows keep the threads' shares even where the model covers part of the view.
  std::vector<std::thread> workers;
  for (unsigned k = 1; k < threads; ++k)
    workers.emplace_back([&, k] {
      renderRows(view, windowFromModel, boxes, extents, static_cast<int>(k),
                 static_cast<int>(threads), image);
    });
  renderRows(view, windowFromModel, boxes, extents, 0, static_cast<int>(threads), image);
  for (std::thread& worker : workers) worker.join();
  for (std::size_t p = 0; p < size; ++p) image.covered[p] = image.surface[p].shape != nullptr;
  for (const EdgeOn& face : edgeOnFaces) markEdgeOn(face, image);
  return image;
}

void CsgReference::renderRows(const CsgView& view, const Matrix& windowFromModel,
                              const std::vector<std::vector<PixelBox>>& boxes,
                              const std::vector<PixelBox>& extents, int first, int step,
                              CsgReferenceImage& image) const {
  const Matrix modelFromWindow = windowFromModel.inverse();
  // Under an affine projection (orthographic) window depth runs linearly along the ray, so
  // the parameter is the depth; under a perspective one it is the depth of the point met.
  const bool affine = view.projection[3] == 0.0 && view.projection[7] == 0.0 &&
                      view.projection[11] == 0.0 && view.projection[15] == 1.0;
  // Each thread writes the depth and surface of its own rows only; coverage, packed in bits
  // that neighbouring rows share, is set after the threads are joined.
  for (int y = first; y < view.height; y += step) {
    for (int x = 0; x < view.width; ++x) {
      Vector from, to;
      centreRay(modelFromWindow, x, y, from, to);
      const PixelCull cull{&boxes, &extents, x + 0.5, y + 0.5};
      const Spans s = nodeSpans(root_, from, to, &cull);
      if (s.empty() || s.front().enter >= 1.0) continue;
      const std::size_t p = static_cast<std::size_t>(y) * view.width + x;
      const double t = s.front().enter;
      image.depth[p] = affine ? t : (windowFromModel * (from + (to - from) * t)).z;
      image.surface[p] = s.front().entered;
      image.surfaceToo[p] = s.front().enteredToo;
    }
  }
}
