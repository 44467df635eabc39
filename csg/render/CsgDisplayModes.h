// The rendering modes that draw the selection without CSG: preview, wireframe, one depth
// layer, and the depth-complexity display.
#ifndef TARNEL_CSG_RENDER_CSGDISPLAYMODES_H
#define TARNEL_CSG_RENDER_CSGDISPLAYMODES_H

#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"
#include "toolkit/shapes/VekShape.h"

// Each draws the selected tree or primitive under the current matrices and colour, as the
// CSG shape has set them.

// Every primitive as it is drawn, no CSG. In a tree, primitives that a solid sphere or cube of
// the tree hides wholly (previewPrimitives) are not drawn; their colour is issued all the same.
void displayPreview(VekShape& selection, const CsgOptions& options, CsgStatistics& statistics);

// A primitive of a tree in Preview, and whether it is left out.
struct PreviewPrimitive {
  VekShape* shape = nullptr;
  bool hidden = false;
};

// The primitives of the tree in the order it draws them. One is hidden when, under the current
// matrices and state, none of its fragments could pass the depth test: it is a GLUT primitive
// lying wholly inside a solid GLUT sphere or cube of the tree, inside the faces of its
// tessellation and far enough inside that the depths never tie; that cover lies between the
// near and far planes under an orthographic projection; culling, if on, drops only faces
// turned away; and the pass is plain (depth test LESS or LEQUAL writing depth, no stencil,
// alpha or clip-plane test, no polygon offset or stipple, filled polygons, drawing to the frame
// buffer, no display list being compiled).
std::vector<PreviewPrimitive> previewPrimitives(CsgNode& tree);

// Every primitive as lines, front and back; the polygon mode is restored.
void displayWireframe(VekShape& selection, const CsgOptions& options, CsgStatistics& statistics);
// At each pixel the fragment that arrives at count options.layer (from 0, in drawing
// order; a negative layer shows the first): every fragment counts whatever its depth.
// Needs the stencil buffer cleared to 0 beforehand; leaves the counts in it, and restores
// the enables, depth and stencil state.
void displayLayer(VekShape& selection, const CsgOptions& options, CsgStatistics& statistics);
// The depth-complexity bands of drawDepthComplexity; the largest count is added to the
// statistic depthComplexity, marked active.
void displayDepthComplexity(VekShape& selection, const CsgOptions& options,
                            CsgStatistics& statistics);

#endif
