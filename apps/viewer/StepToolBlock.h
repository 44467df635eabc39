// The StepTool model as a VEKZ block, generated at build time by tools/StepToolGenerator.cpp.
#ifndef TARNEL_APPS_VIEWER_STEPTOOLBLOCK_H
#define TARNEL_APPS_VIEWER_STEPTOOLBLOCK_H

#include <cstddef>

extern const unsigned char stepToolBlock[];
extern const std::size_t stepToolBlockSize;

#endif
