// Exact overlap tests between pairs of primitives where their geometry allows one.
#ifndef TARNEL_CSG_MODEL_CSGPRIMITIVEOVERLAP_H
#define TARNEL_CSG_MODEL_CSGPRIMITIVEOVERLAP_H

#include "toolkit/math/Vector.h"
#include "toolkit/shapes/VekShape.h"

// Whether two primitives, each placed by its transformation, overlap: 0 no, 1 yes, 2 two
// meshes share a face. Decided exactly for two spheres, two upright cylinders, two meshes
// placed alike and a mesh against any shape; any other pair gets `fallback`.
int primitivesOverlap(const VekShape& a, const VekShape& b, int fallback);

// Whether the segment from p0 to p1 passes through the axis-aligned box; a segment that
// only touches the box at a single point does not.
bool segmentHitsBox(const Vector& p0, const Vector& p1, const Vector& boxMin, const Vector& boxMax);

#endif
