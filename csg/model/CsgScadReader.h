// The reader of OpenSCAD's CSG export: nested calls of groups, Booleans, matrices and colours
// over cubes, spheres, cylinders and polyhedra, turned into this viewer's primitives and tree.
#ifndef TARNEL_CSG_MODEL_CSGSCADREADER_H
#define TARNEL_CSG_MODEL_CSGSCADREADER_H

#include <string>
#include <vector>

#include "csg/model/CsgReading.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/shapes/VekShape.h"

// True when the text, after blanks and "//" and "/* */" comments, starts with an identifier
// followed by "(" (blanks and comments may stand between), or holds nothing but blanks and comments
// with at least one comment: neither can start the viewer's own form.
bool isScadText(const std::string& text);

// Fills a cleared model's primitives and trees from the text: one primitive per solid, named by
// its node and its number among the primitives ("cube1", "sphere2", ...), and one tree, the
// union of the top-level nodes, unless nothing is left of them. False at the first error, which is
// appended to messages with its line; open polyhedra add warnings. The text is nested no
// deeper than csgMaxTreeDepth nodes.
bool readScadModel(const std::string& text, std::vector<ReferenceCountPtr<VekShape>>& primitives,
                   std::vector<ReferenceCountPtr<VekShape>>& trees,
                   std::vector<CsgReadMessage>& messages);

#endif
