// A CSG model: named primitives, the trees that combine them, and the reader of its text format.
#ifndef TARNEL_CSG_MODEL_CSGMODEL_H
#define TARNEL_CSG_MODEL_CSGMODEL_H

#include <iostream>
#include <string>
#include <vector>

#include "csg/model/CsgReading.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekShape.h"

// Trees hold the primitive objects of `primitives` themselves, never copies: a
// primitive used several times is one shared object.
class CsgModel {
 public:
  // Deepest nesting of parentheses a tree may have (see csgMaxTreeDepth).
  static constexpr int maxTreeDepth = csgMaxTreeDepth;

  // Identity transform, no trees, no primitives.
  void clear();

  // Clears the model and reads the whole text, in this viewer's own form or in OpenSCAD's
  // CSG export (told apart by how the text starts: an identifier followed by "(" after
  // blanks and comments is OpenSCAD's). Line ends may be LF or CRLF, and the last line
  // needs none. False at the first error, with errorLine set; what was read before the
  // error stays. Every message goes to err as one line that starts with where it is about,
  // "source:line: " (or "line N: " without a source): warnings as they come, then the
  // error's lines, innermost first. Mesh definitions report their sizes on out. Bytes of the
  // text that the messages quote are shown as escapes when they are not printable.
  bool read(std::istream& in, std::ostream& out = std::cout, std::ostream& err = std::cerr,
            const std::string& source = std::string());

  Matrix transform;
  std::vector<ReferenceCountPtr<VekShape>> trees;
  std::vector<ReferenceCountPtr<VekShape>> primitives;
  // The line, counted from 1, where the last read met its error: the line of the statement
  // name that lacks its "=", else the line of the last word read before the error was
  // seen (for OpenSCAD's form, the line of the node or word at fault). 0 after a read
  // without error.
  int errorLine = 0;
};

// Reads one token of the model text: blanks and tabs before it are skipped, a newline
// before it yields the empty token, and "(", ")", "+", "-", "." stand alone, except
// inside a token made only of digits, points, minus signs, blanks and tabs. False when
// the text ends or the stream fails before the token is complete.
bool readToken(std::istream& in, std::string& token);

#endif
