// The frame of every CSG renderer's call: its state, depth store, timing and shared set-up.
#ifndef TARNEL_CSG_RENDER_CSGRENDERFRAME_H
#define TARNEL_CSG_RENDER_CSGRENDERFRAME_H

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"

class CsgZBufferStore;

// The counts a renderer keeps, one bit each; draw time is every renderer's.
enum CsgCount : unsigned int {
  csgCountSubtractions = 1u << 0,
  csgCountIntersections = 1u << 1,
  csgCountDepthComplexity = 1u << 2,
  csgCountFrontDepthComplexity = 1u << 3,
  csgCountBackDepthComplexity = 1u << 4,
  csgCountStencilKBits = 1u << 5,
  csgCountDepthClears = 1u << 6,
  csgCountDepthReads = 1u << 7,
  csgCountDepthWrites = 1u << 8,
  csgCountStencilClears = 1u << 9,
  csgCountStencilReads = 1u << 10,
  csgCountStencilWrites = 1u << 11,
};
// A set of CsgCount bits.
using CsgCounts = unsigned int;

// The passes of one renderer, given the depth store of the call and the stencil bits of the
// context.
using CsgRenderPasses = void (*)(const CsgProducts& products, const CsgOptions& options,
                                 CsgStatistics& statistics, CsgZBufferStore& store,
                                 unsigned int stencilBits);

// The frame of a renderer's call: marks the renderer's counts and drawTime active (so a frame
// with nothing to count still reports them), pushes the attribute groups the renderers change
// (colour, enables, viewport, depth, polygon, stencil, current colour and raster position)
// and the pixel store modes, makes the depth store (in copy mode only where storeCopies allows
// it; a copying store halves the viewport). Unless the viewport is left without pixels, it
// then touches the matrix stacks where options.msDriver asks for it, sets the invisible-pass
// state with a stencil write mask of all bits, and runs the passes. It pops, waits for GL to
// finish and adds the elapsed milliseconds of real time to drawTime, whether or not the
// animation clock is frozen.
void runRenderPasses(CsgRenderPasses passes, CsgCounts counts, const CsgProducts& products,
                     const CsgOptions& options, CsgStatistics& statistics);

// State of the invisible passes: colour writes off, no normalising, lighting as
// setInvisibleLighting leaves it, depth function GL_ALWAYS, depth writes on.
void beginInvisiblePasses(const CsgOptions& options);
// Lighting of the passes that write no colour: kept on only when options.nvidiaHardware asks
// for it.
void setInvisibleLighting(const CsgOptions& options);

// Whether the current viewport covers at least one pixel. The renderers draw nothing into
// an empty one: their full-viewport quads would need an empty (invalid) projection.
bool viewportHasPixels();

// Pushes, loads and pops both matrix stacks, which some drivers need before stencil work.
// The matrices are unchanged; the matrix mode is left at GL_MODELVIEW.
void touchMatrixStacks();

#endif
