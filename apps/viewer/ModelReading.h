// A model text read apart from the shown model, with the line on which a failing read stopped.
#ifndef TARNEL_APPS_VIEWER_MODELREADING_H
#define TARNEL_APPS_VIEWER_MODELREADING_H

#include <iosfwd>
#include <string>

#include "csg/model/CsgModel.h"

struct ModelReading {
  CsgModel model;
  bool ok = false;
  // When the text does not parse: the reader's error lines, and the line (from 1) the
  // reader names as where it met the error.
  std::string errors;
  int line = 0;
};

// Reads text into a model of its own, so a text that does not parse leaves any other
// model as it was. Mesh definitions report their sizes on out, as in any load.
ModelReading readModel(const std::string& text, std::ostream& out);

// What went wrong in a model file that does not parse: a line naming the file and the
// line, then the reader's error lines.
std::string modelErrorText(const std::string& path, const ModelReading& reading);

#endif
