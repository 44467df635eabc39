// Fuzz target: the model reader on any text. It may refuse the text, never crash on it.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "csg/model/CsgModel.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzText(data, size));
  std::ostringstream out;
  std::ostringstream err;
  CsgModel model;
  const bool read = model.read(in, out, err);
  fuzzCheck(read || !err.str().empty(), "a refused model says why on the error stream");
  return 0;
}
