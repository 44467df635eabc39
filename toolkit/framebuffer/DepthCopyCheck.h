// Whether the context copies depth exactly with glCopyPixels: the test pellux shows a person
// and the check the viewer runs once at start, which decides whether copying depth inside the
// frame buffer can be trusted.
#ifndef TARNEL_TOOLKIT_FRAMEBUFFER_DEPTHCOPYCHECK_H
#define TARNEL_TOOLKIT_FRAMEBUFFER_DEPTHCOPYCHECK_H

#include <string>

#include "toolkit/framebuffer/VekViewport.h"

// A square filling the current viewport, seen with identity matrices: its window depth
// runs from 0 (near) along the top edge to 1 (far) along the bottom edge.
void drawDepthRamp();

// The first part of the test in the window viewport v, with identity matrices and the
// depth test on: clears colour and depth, draws the ramp in grey into the left half and
// copies the left half's depth into the right half with glCopyPixels (depth test not
// equal, so every copied depth but the far plane is written, in the raster colour red).
// Leaves the depth function at GL_NOTEQUAL, the current colour blue and v as the viewport.
void drawAndCopyDepthRamp(const VekViewport& v);
// The whole test: the first part, then the ramp in green into the right half with the
// depth test equal, so only pixels whose copied depth is exact turn green. Leaves the
// depth function at GL_EQUAL, the current colour green and v as the viewport.
void drawDepthCopyTest(const VekViewport& v);

// What the right half of a drawn test shows: how many pixels it has, and how many of them
// are not green, that is whose copied depth differs from what drawing gives.
struct DepthCopyCount {
  long pixels = 0;
  long changed = 0;
};

// Reads back the right half of the test just drawn in v (by drawDepthCopyTest) and counts it.
// Leaves the pixel pack state as it was.
DepthCopyCount countDepthCopy(const VekViewport& v);

// One line saying whether the count shows exact copies, with its numbers.
std::string depthCopyVerdict(const DepthCopyCount& count);

// Runs the test in v and reads its right half back: true when every pixel there is green,
// that is every copied depth equals what drawing gives. Overwrites colour and depth inside
// v; all GL state is restored. Needs a depth buffer and a viewport at least 2 x 1 pixels.
bool depthCopyIsExact(const VekViewport& v);

#endif
