// A model text read apart from the shown model, with the line on which a failing read stopped.
#include "apps/viewer/ModelReading.h"

#include <sstream>

ModelReading readModel(const std::string& text, std::ostream& out, const std::string& source) {
  ModelReading reading;
  std::istringstream in(text);
  std::ostringstream messages;
  reading.ok = reading.model.read(in, out, messages, source);
  reading.messages = messages.str();
  reading.line = reading.model.errorLine;
  return reading;
}
