// A model text read apart from the shown model, with the line on which a failing read stopped.
#include "apps/viewer/ModelReading.h"

#include <algorithm>
#include <sstream>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The line of the last character before stop that is not blank. The reader gives up
// after reading the token that does not fit, or after skipping the blanks that lead to
// text that is no number at all: either way the token that ends the read decides.
int lineBefore(const std::string& text, std::size_t stop) {
  stop = std::min(stop, text.size());
  while (stop > 0 && isBlank(text[stop - 1])) {
    --stop;
  }
  const std::size_t last = stop == 0 ? 0 : stop - 1;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + last, '\n'));
}

}  // namespace

ModelReading readModel(const std::string& text, std::ostream& out) {
  ModelReading reading;
  std::istringstream in(text);
  std::ostringstream errors;
  reading.ok = reading.model.read(in, out, errors);
  if (!reading.ok) {
    reading.errors = errors.str();
    // A failed stream reports no position until its state is cleared.
    in.clear();
    const std::streamoff stop = in.tellg();
    reading.line = lineBefore(text, stop < 0 ? text.size() : static_cast<std::size_t>(stop));
  }
  return reading;
}

std::string modelErrorText(const std::string& path, const ModelReading& reading) {
  return "Error in " + path + ", line " + std::to_string(reading.line) + ":\n" + reading.errors;
}
