// Exact overlap tests between pairs of primitives where their geometry allows one.
#ifndef TARNEL_CSG_MODEL_CSGPRIMITIVEOVERLAP_H
#define TARNEL_CSG_MODEL_CSGPRIMITIVEOVERLAP_H

#include "toolkit/math/Vector.h"
#include "toolkit/shapes/VekShape.h"

class Mesh;

// A primitive readied for many overlap tests: its kind, and the measures the sphere and
// cylinder tests take from its transformation, worked out once. It refers to the shape,
// which must outlive it.
struct CsgOverlapPrimitive {
  explicit CsgOverlapPrimitive(const VekShape& shape);

  const VekShape* shape;
  // Set for a mesh.
  const Mesh* mesh = nullptr;
  // A sphere its transformation keeps round: centre and radius.
  bool roundSphere = false;
  // A cylinder its transformation keeps upright: the centre of its base (the end at local
  // z = 0), the radius of a circle around its cross-section and its z range.
  bool uprightCylinder = false;
  Vector centre;
  double radius = 0.0;
  double zMin = 0.0;
  double zMax = 0.0;
};

// Whether two primitives, each placed by its transformation, overlap: 0 no, 1 yes, 2 two
// meshes share a face. Decided exactly for two spheres, two upright cylinders, two meshes
// placed alike and a mesh against any shape; any other pair gets `fallback`.
int primitivesOverlap(const VekShape& a, const VekShape& b, int fallback);
// The same on prepared primitives.
int primitivesOverlap(const CsgOverlapPrimitive& a, const CsgOverlapPrimitive& b, int fallback);

// Whether the segment from p0 to p1 passes through the axis-aligned box; a segment that
// only touches the box at a single point does not.
bool segmentHitsBox(const Vector& p0, const Vector& p1, const Vector& boxMin, const Vector& boxMax);

#endif
