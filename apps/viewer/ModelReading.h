// A model text read apart from the shown model, with the line on which a failing read stopped.
#ifndef TARNEL_APPS_VIEWER_MODELREADING_H
#define TARNEL_APPS_VIEWER_MODELREADING_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "csg/model/CsgModel.h"

// The largest model file read: far above any model a person writes, and far below what
// would exhaust the machine.
constexpr std::size_t kModelFileLimit = std::size_t(256) << 20;

struct ModelReading {
  CsgModel model;
  bool ok = false;
  // The reader's lines, each starting with the source and line it is about: warnings of a
  // model that reads, and warnings and errors of one that does not.
  std::string messages;
  // The line (from 1) of the error when the text does not parse, else 0.
  int line = 0;
};

// Reads text into a model of its own, so a text that does not parse leaves any other
// model as it was. Mesh definitions report their sizes on out, as in any load; source
// names the text in the messages.
ModelReading readModel(const std::string& text, std::ostream& out, const std::string& source);

// What a model file that cannot be read gets: "Error opening CSG model file: PATH", then
// "PATH REASON." (reason as readRegularFile gives it), each line ended; the path shown with
// escapes for bytes that are not printable.
std::string modelFileErrorText(const std::string& path, const std::string& reason);

#endif
