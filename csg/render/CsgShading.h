// The visible passes the CSG renderers end with: the result's shading, single primitives.
#ifndef TARNEL_CSG_RENDER_CSGSHADING_H
#define TARNEL_CSG_RENDER_CSGSHADING_H

#include "csg/model/CsgProducts.h"
#include "csg/render/CsgOptions.h"

// Colours every pixel whose depth equals the stored depth with the primitive that made
// it: front faces of intersected primitives, back faces of subtracted ones, each primitive
// drawn once per kind however many products hold it (blending is off, as the renderers
// draw). Lit, colour writes on; culling follows options.cullFaces. Restores the state it
// changes.
void shadeProducts(const CsgProducts& products, const CsgOptions& options);

// Depth pass of the products of a single primitive: their front faces under GL_LESS with
// depth writes on and the stencil test off. Colour writes and lighting are the caller's.
void drawSinglePrimitiveProducts(const CsgProducts& products);

#endif
