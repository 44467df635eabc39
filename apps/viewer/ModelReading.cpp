// A model text read apart from the shown model, with the line on which a failing read stopped.
#include "apps/viewer/ModelReading.h"

#include <sstream>

#include "toolkit/data/PrintableText.h"

ModelReading readModel(const std::string& text, std::ostream& out, const std::string& source) {
  ModelReading reading;
  std::istringstream in(text);
  std::ostringstream messages;
  reading.ok = reading.model.read(in, out, messages, source);
  reading.messages = messages.str();
  reading.line = reading.model.errorLine;
  return reading;
}

std::string modelFileErrorText(const std::string& path, const std::string& reason) {
  const std::string shown = printableText(path);
  return "Error opening CSG model file: " + shown + "\n" + shown + " " + reason + ".\n";
}
