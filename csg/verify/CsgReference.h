// An exact CPU reference for CSG images: the nearest surface of a CSG tree per pixel, found by
// casting one ray per pixel through the polyhedra the shapes draw (or, as an option, through
// the smooth quadrics they stand for). Needs no GL context.
//
// Cost: rendering a view casts one ray per pixel; each ray meets only the primitives and
// faces whose window rectangles hold the pixel centre, and an intersection or difference
// with nothing on its left ends there, so the work grows with the pixels times the faces
// stacked over a pixel, not with the whole model. Rows are split over the machine's cores.
// Drilling 200 at 512 x 512 takes 0.8 to 1.3 s on two shared cores (scripts/bench).
#ifndef TARNEL_CSG_VERIFY_CSGREFERENCE_H
#define TARNEL_CSG_VERIFY_CSGREFERENCE_H

#include <string>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/math/VekOrtho.h"
#include "toolkit/shapes/VekShape.h"

namespace csgreference {

// The face a span boundary lies on: a face of the primitive `shape`, one of its front
// (outward-facing, seen from the ray's origin) or back faces. Null where no primitive is known.
struct Surface {
  const VekShape* shape = nullptr;
  bool front = true;
};

// Where a ray runs inside a solid: stretches [enter, leave] of its parameter, sorted and
// disjoint, none of them empty, each with the surfaces its ends lie on. Where two faces
// coincide at an end, the second one is kept too (a null shape where there is none): a
// picture may show either.
struct Span {
  Span() = default;
  Span(double enterAt, double leaveAt, Surface enteredOn = {}, Surface leftOn = {})
      : enter(enterAt), leave(leaveAt), entered(enteredOn), left(leftOn) {}

  double enter = 0.0;
  double leave = 0.0;
  Surface entered;
  Surface left;
  Surface enteredToo;
  Surface leftToo;
};
using Spans = std::vector<Span>;

// Faces closer than this along a ray (in its parameter: window depth for the rays of
// CsgReference::render under an orthographic view) are one surface: four steps of a 24-bit
// depth buffer, the rounding two faces drawn from different vertices may differ by.
constexpr double kCoincident = 1.0 / (1 << 22);

// The regularised Boolean operations on spans, with faces that coincide within the
// tolerance taken as one surface: (a . a) is a and (a - a) is empty; a face of a covered by
// an equally oriented face of b is removed in a - b, and one touching an oppositely oriented
// face of b stays; a union closes the gaps where its operands touch. No result is shorter
// than the tolerance.
Spans unite(const Spans& a, const Spans& b, double tolerance = kCoincident);
Spans intersect(const Spans& a, const Spans& b, double tolerance = kCoincident);
Spans subtract(const Spans& a, const Spans& b, double tolerance = kCoincident);

// A face of a primitive in its local coordinates, counter-clockwise seen from outside.
struct Triangle {
  Vector a;
  Vector b;
  Vector c;
};

// The triangles of the polyhedron the shape draws, in its local coordinates; false for a
// shape the reference does not know (an open cone, which has no inside). The faceted solids are the
// very polyhedra GLUT and GLU tessellate, not the smooth surfaces:
// - sphere: poles on the z axis, stacks - 1 rings at polar angles pi * i / stacks, each of
//   slices vertices at azimuths 2 pi * j / slices starting on +x (freeglut);
// - cylinder and cone: slices vertices at (sin a, cos a) * radius, a = 2 pi * j / slices
//   (GLU); their stacks, rings and loops are coplanar subdivisions and change no face plane;
// - torus: rings steps around the z axis and sides steps around the tube, both from angle 0,
//   joined in quads (freeglut);
// - cube: the cube of edge size; mesh: its triangles, and each quad as (A, B, C), (A, C, D).
bool shapeTriangles(const VekShape& shape, std::vector<Triangle>& triangles);

// The spans of a ray through a closed polyhedron whose faces point outwards: origin at
// parameter 0, origin + direction at 1. Faces are counted by winding (entering +1, leaving
// -1); a ray through an edge or vertex meets exactly one of the faces that share it, and a
// ray that grazes the solid meets nothing.
Spans polyhedronSpans(const std::vector<Triangle>& triangles, const Vector& origin,
                      const Vector& direction);

}  // namespace csgreference

// A view as GL draws it: a viewport of width x height pixels at the window's origin, the
// projection and the model-view matrix (as glGetDoublev reads them). Window depth runs from 0
// at the near plane to 1 at the far one, as with the default depth range.
struct CsgView {
  int width = 0;
  int height = 0;
  Matrix projection;
  Matrix modelView;

  // The projection glOrtho makes of the volume.
  static Matrix orthographic(const VekOrtho& volume);

  // Model coordinates to window coordinates (x and y in pixels, z the window depth).
  Matrix windowFromModel() const;
  // The ray GL samples for pixel (x, y), through the pixel's centre, in model coordinates:
  // from is at window depth 0, to at 1. With an orthographic projection the parameters of
  // spans are window depths.
  void pixelRay(int x, int y, Vector& from, Vector& to) const;
};

// Depths of the nearest surface per pixel, rows bottom-up as glReadPixels returns them.
struct CsgReferenceImage {
  int width = 0;
  int height = 0;
  // Window depth; 1 (the cleared depth) where nothing covers the pixel.
  std::vector<double> depth;
  std::vector<bool> covered;
  // The primitive face seen at each pixel; a null shape where nothing covers it.
  std::vector<csgreference::Surface> surface;
  // A second face at the same depth, where two coincide; a null shape where none does.
  std::vector<csgreference::Surface> surfaceToo;
  // Pixels within half a pixel of a face seen edge-on, not hidden: its two sides are a
  // line's width apart, so a pixel centre there may show either, as along a silhouette.
  // Empty for an image made by hand.
  std::vector<bool> edgeOn;

  // Pixels next to a silhouette or a depth jump: every pixel whose coverage differs from an
  // 8-neighbour's, or whose depth differs from a covered 8-neighbour's by more than jump.
  // Both pixels of such a pair are marked, a band two pixels wide along every edge; and
  // the edge-on pixels.
  std::vector<bool> silhouetteBand(double jump) const;
  // The largest depth difference between a covered pixel and a covered 8-neighbour that is
  // no jump (at most jump): how steeply the surface runs through the pixel. 0 elsewhere.
  std::vector<double> depthSteps(double jump) const;
};

// A CSG tree (CsgNode inner nodes over primitives, or a single primitive) prepared for ray
// casting. The tree is read when the reference is made; the nodes' own transformations are
// ignored, as drawing ignores them.
class CsgReference {
 public:
  // Faceted: the polyhedra the shapes draw, which the renderers' pictures must match.
  // Smooth: spheres, cylinders and cones as the exact quadrics they stand for, so that
  // tessellation error shows apart from an algorithm's error.
  enum class Surfaces { faceted, smooth };

  explicit CsgReference(const ReferenceCountPtr<VekShape>& root,
                        Surfaces surfaces = Surfaces::faceted);

  // False when the tree holds a shape without known triangles or a node without an operand;
  // error() then names it.
  bool valid() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Where the ray from `from` (parameter 0) to `to` (parameter 1), in the coordinates the
  // primitives' transformations map into, runs inside the tree's solid.
  csgreference::Spans spans(const Vector& from, const Vector& to) const;

  // The ray of each pixel centre, from window depth 0 to 1; the depth of a pixel is the
  // window depth of the nearest point of the solid on it. threads 0 uses every core.
  CsgReferenceImage render(const CsgView& view, unsigned threads = 0) const;

 private:
  struct Node {
    // -1 for a leaf; otherwise the CsgNode operation with its operands' node indices.
    int operation = -1;
    int left = -1;
    int right = -1;
    // Leaves only: the primitive, its faces, its transformation and its inverse, and the box
    // around its faces.
    const VekShape* shape = nullptr;
    std::vector<csgreference::Triangle> triangles;
    Matrix parentFromLocal;
    Matrix localFromParent;
    Vector low;
    Vector high;
    // Cast against the smooth quadric rather than the faces.
    bool smooth = false;
  };
  // A face's extent in window pixels: the ray of a pixel centre outside it misses the face.
  struct PixelBox {
    double x0;
    double x1;
    double y0;
    double y1;
  };
  // While rendering: every leaf's face extents and its whole extent, by node index, and the
  // pixel centre the ray runs through, so that each ray is tested only against the leaves
  // and faces around it.
  struct PixelCull {
    const std::vector<std::vector<PixelBox>>* boxes;
    const std::vector<PixelBox>* extents;
    double x;
    double y;
  };

  int add(const ReferenceCountPtr<VekShape>& shape);
  // cull may be null: then every face of every leaf is tested.
  csgreference::Spans nodeSpans(int index, const Vector& from, const Vector& to,
                                const PixelCull* cull) const;

  // Renders rows first, first + step, ... of the image.
  void renderRows(const CsgView& view, const Matrix& windowFromModel,
                  const std::vector<std::vector<PixelBox>>& boxes,
                  const std::vector<PixelBox>& extents, int first, int step,
                  CsgReferenceImage& image) const;

  std::vector<Node> nodes_;
  int root_ = -1;
  bool smooth_ = false;
  std::string error_;
};

#endif
