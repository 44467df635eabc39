// A model text read apart from the shown model, with the line on which a failing read stopped.
#include "apps/viewer/ModelReading.h"

#include <sstream>

ModelReading readModel(const std::string& text, std::ostream& out) {
  ModelReading reading;
  std::istringstream in(text);
  std::ostringstream errors;
  reading.ok = reading.model.read(in, out, errors);
  if (!reading.ok) {
    reading.errors = errors.str();
    reading.line = reading.model.errorLine;
  }
  return reading;
}

std::string modelErrorText(const std::string& path, const ModelReading& reading) {
  return "Error in " + path + ", line " + std::to_string(reading.line) + ":\n" + reading.errors;
}
