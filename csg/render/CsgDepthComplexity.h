// Depth complexity: fragments per pixel counted in the stencil buffer, read back, shown.
#ifndef TARNEL_CSG_RENDER_CSGDEPTHCOMPLEXITY_H
#define TARNEL_CSG_RENDER_CSGDEPTHCOMPLEXITY_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "csg/model/CsgProducts.h"
#include "csg/render/CsgOptions.h"
#include "csg/render/CsgWindowRect.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/shapes/VekShape.h"

// Number of pixels of the current viewport per stencil value.
using CsgStencilHistogram = std::array<std::uint32_t, 256>;

// Leaves in the stencil buffer, per pixel, the number of fragments the shape produces
// there, saturating at the largest stencil value. Depth and colour are not written. The
// caller's culling decides whether back faces count. Restores all state but the stencil
// buffer's contents.
void countDepthComplexity(VekShape& shape);
// Reads the stencil buffer of the current viewport into the histogram; returns the number
// of pixels read. Leaves the pack alignment at 1. Without a stencil buffer every pixel
// counts as 0.
std::size_t stencilHistogram(CsgStencilHistogram& histogram);
// The same for a window rectangle inside the viewport.
std::size_t stencilHistogram(CsgStencilHistogram& histogram, const CsgWindowRect& rect);
// countDepthComplexity, then the largest count over the viewport (0 when nothing covers it).
std::uint8_t maxDepthComplexity(VekShape& shape);
// The same with the count pass and the read limited to a window rectangle inside the viewport
// that holds every pixel the shape draws; the stencil buffer outside it is left as it was.
std::uint8_t maxDepthComplexity(VekShape& shape, const CsgWindowRect& rect);

// The depth complexity of the primitives of the items the indices pick (indices beyond the
// items are passed over): culling follows options.cullFaces (and stays so, culling the
// caller's glCullFace face), and without culling, where both faces count, half the
// measured count is the estimate of front surfaces. The count pass and its read stay within
// the primitives' window rectangles.
unsigned int estimateDepthComplexity(const std::vector<CsgProductItem>& items,
                                     const std::vector<unsigned int>& indices,
                                     const CsgOptions& options);

// The "Depth Complexity" display: paints each pixel by the number of the shape's fragments
// that cover it, one colour per count from 1 to 14 and one colour for every count of 15
// and more; uncovered pixels keep their colour. The stencil buffer keeps the counts and the
// current colour is the last band's; the rest of the state is restored. Returns the
// largest count.
unsigned int drawDepthComplexity(VekShape& shape);

// The colour the display gives a count from 1 to 15 (15 standing for 15 and more).
const VekColor& depthComplexityColor(unsigned int count);

#endif
