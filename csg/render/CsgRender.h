// The image-space CSG renderers: each draws a normal form into the current frame buffer.
#ifndef TARNEL_CSG_RENDER_CSGRENDER_H
#define TARNEL_CSG_RENDER_CSGRENDER_H

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"

// Every renderer expects the model-view matrix of the model, GL_CULL_FACE set from
// options.cullFaces, GL_DEPTH_TEST enabled, and colour, depth (1.0) and stencil (0)
// cleared at the start of the frame. Each leaves the CSG result in the depth buffer and
// its shading in the colour buffer, adds its counts and draw time to the statistics
// (marking them active), and restores all other GL state it changes.

// One candidate pass per primitive, each tested by stencil parity against the other
// items of its product and merged by depth minimum.
void renderGoldfeather(const CsgProducts& products, const CsgOptions& options,
                       CsgStatistics& statistics);
// One pass per depth layer of a product's intersected front faces and subtracted back
// faces, each tested by parity and merged.
void renderLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                              CsgStatistics& statistics);
// The layers of the layered variant, but the survivors of each layer are recorded in a
// stencil bit and drawn shaded in a second pass: one depth save and restore per product.
void renderImprovedLayeredGoldfeather(const CsgProducts& products, const CsgOptions& options,
                                      CsgStatistics& statistics);
// Sequenced convex subtraction: the nearest surface of each product's intersection pushed
// back through its subtracted primitives in the order of a subtraction sequence.
void renderSCS(const CsgProducts& products, const CsgOptions& options, CsgStatistics& statistics);

#endif
