// The rendering modes that draw the selection without CSG: preview, wireframe, one depth
// layer, and the depth-complexity display.
#ifndef TARNEL_CSG_RENDER_CSGDISPLAYMODES_H
#define TARNEL_CSG_RENDER_CSGDISPLAYMODES_H

#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"
#include "toolkit/shapes/VekShape.h"

// Each draws the selected tree or primitive under the current matrices and colour, as the
// CSG shape has set them.

// Every primitive as it is drawn, no CSG. In a tree, primitives that a solid sphere or cube of
// the tree hides wholly (previewPrimitives) are not drawn; their colour is issued all the same.
void displayPreview(VekShape& selection, const CsgOptions& options, CsgStatistics& statistics);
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
