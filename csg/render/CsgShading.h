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

// The end of a renderer's passes, once the result of its CSG products is in the depth buffer:
// the depth pass of the single-primitive products, then the shading pass. When every product
// holds a single primitive and culling is on, the two passes draw the same front faces, and
// one lit pass under GL_LEQUAL with depth writes gives the same depth and colours: at each
// pixel the last fragment at the nearest depth wins in both.
void shadeWithSinglePrimitiveProducts(const CsgProducts& products, const CsgOptions& options);

// Depth pass of the products of a single primitive: their front faces under GL_LESS with
// depth writes on and the stencil test off. Colour writes and lighting are the caller's.
void drawSinglePrimitiveProducts(const CsgProducts& products);

#endif
