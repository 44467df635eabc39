// What the model readers share: their messages, the deepest nesting they take, and the warning
// for an open mesh.
#ifndef TARNEL_CSG_MODEL_CSGREADING_H
#define TARNEL_CSG_MODEL_CSGREADING_H

#include <string>

#include "toolkit/shapes/Mesh.h"

// One line a model reader reports, about the line of the text it names (from 1). An error
// fails the read; a warning does not.
struct CsgReadMessage {
  int line = 0;
  std::string text;
  bool warning = false;
};

// Deepest nesting of a tree a reader takes; deeper text is refused as a parse error rather
// than risking the stack of every tree walk after it.
inline constexpr int csgMaxTreeDepth = 10000;

// The warning for a mesh that is not closed ("mesh NAME is open: ..."), or empty text for a
// closed one: the CSG renderers count surfaces along a ray and need closed solids.
std::string openMeshWarning(const std::string& name, const Mesh& mesh);

#endif
