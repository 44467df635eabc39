// Tube builder: sweeps a circle along a 3D path into a closed mesh, whole or in segments.
#ifndef TARNEL_TOOLKIT_SHAPES_TUBE_H
#define TARNEL_TOOLKIT_SHAPES_TUBE_H

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/shapes/VekPath3D.h"
#include "toolkit/shapes/VekShape.h"

// Largest number of stacks buildTube accepts: a segmented tube is one mesh per stack.
inline constexpr int tubeMaxStacks = 16384;
// Largest number of triangles buildTube builds; at the bound a tube takes 100 to 170 MB.
inline constexpr long long tubeMaxTriangles = 1 << 20;

// Sweeps a circle of radius tubeRadius, cut into `slices` points, along the path from
// t = 0 to t = 1 in `stacks` steps. Not segmented: one Mesh of 2 slices (stacks + 1)
// triangles, closed by a cap at each end. Segmented: a VekShapes of `stacks` meshes,
// one per step, each closed by its own two caps (4 slices triangles). Side vertex
// normals point from the path to the vertex, as long as the tube radius; cap normals
// are unit tangents. Faces are wound to point outwards. The first segment holds a ring
// of vertices at the origin that no face uses; the whole tube, an unused copy of the
// first ring. Both still count in the bounding box.
//
// Returns an empty pointer, building nothing, when slices or stacks is below 1,
// stacks exceeds tubeMaxStacks, the tube would have more than tubeMaxTriangles
// triangles, tubeRadius is zero or not finite, or the path has a zero or non-finite
// tangent or a non-finite point at a sample (t = i / stacks, i = -1 ... stacks).
ReferenceCountPtr<VekShape> buildTube(const VekPath3D& path, double tubeRadius, int slices,
                                      int stacks, bool segmented);

#endif
