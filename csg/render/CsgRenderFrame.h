// The frame of every CSG renderer's call: its state, depth store, timing and shared set-up.
#ifndef TARNEL_CSG_RENDER_CSGRENDERFRAME_H
#define TARNEL_CSG_RENDER_CSGRENDERFRAME_H

#include <string>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"

class CsgZBufferStore;

// The passes of one renderer, given the depth store of the call.
using CsgRenderPasses = void (*)(const CsgProducts& products, const CsgOptions& options,
                                 CsgStatistics& statistics, CsgZBufferStore& store);

// The frame of a renderer's call: pushes the attribute groups the renderers change (colour,
// enables, viewport, depth, polygon, stencil, current colour and raster position) and the
// pixel store modes, makes the depth store (in copy mode only where storeCopies allows it;
// a copying store halves the viewport), runs the passes unless the viewport is left without pixels,
// pops, waits for GL to finish and adds the elapsed milliseconds to drawTime (marked active).
void runRenderPasses(CsgRenderPasses passes, const CsgProducts& products, const CsgOptions& options,
                     CsgStatistics& statistics);

// State of the invisible passes: colour writes off, no normalising, lighting kept on only
// when options.nvidiaHardware asks for it, depth function GL_ALWAYS, depth writes on.
void beginInvisiblePasses(const CsgOptions& options);

// Whether the current viewport covers at least one pixel. The renderers draw nothing into
// an empty one: their full-viewport quads would need an empty (invalid) projection.
bool viewportHasPixels();

// Pushes, loads and pops both matrix stacks, which some drivers need before stencil work.
// The matrices are unchanged; the matrix mode is left at GL_MODELVIEW.
void touchMatrixStacks();

// Says once per selection, on the error stream and as the statistics' notice, that line; a
// notice kept already since the last reset keeps it quiet.
void sayNoticeOnce(CsgStatistics& statistics, const std::string& line);

#endif
