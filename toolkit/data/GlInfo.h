// Description of the current OpenGL context: driver identity and buffer depths.
#ifndef TARNEL_TOOLKIT_DATA_GLINFO_H
#define TARNEL_TOOLKIT_DATA_GLINFO_H

#include <string>

// Seven lines: vendor, renderer, version, double-buffering, RGBA mode, depth and
// stencil bit-planes of the current context; the last line has no line end.
std::string glInfo();

#endif
