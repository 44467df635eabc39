// Primitives that a solid sphere or cube drawn in the same pass hides wholly: Preview leaves
// their draws out, since none of their fragments could pass the depth test.
#ifndef TARNEL_CSG_RENDER_CSGHIDDENPRIMITIVES_H
#define TARNEL_CSG_RENDER_CSGHIDDENPRIMITIVES_H

#include <vector>

#include "csg/model/CsgNode.h"
#include "toolkit/shapes/VekShape.h"

// A primitive of a tree in Preview, and whether it is left out.
struct PreviewPrimitive {
  VekShape* shape = nullptr;
  bool hidden = false;
};

// The primitives of the tree in the order it draws them. One is hidden when, under the current
// matrices and state, none of its fragments could pass the depth test: it is a GLUT primitive
// lying wholly inside a solid GLUT sphere or cube of the tree, inside the faces of its
// tessellation and far enough inside that the depths never tie; that cover lies between the
// near and far planes under an orthographic projection; culling, if on, drops only faces
// turned away; and the pass is plain (depth test LESS or LEQUAL writing depth, no stencil,
// alpha or clip-plane test, no polygon offset or stipple, filled polygons, drawing to the frame
// buffer, no display list being compiled).
std::vector<PreviewPrimitive> previewPrimitives(CsgNode& tree);

#endif
