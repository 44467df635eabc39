// Fuzz target: the viewer's command line, the input split into arguments at zero bytes, and
// its key script cut into the batches of one frame each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/ViewerCommand.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzText(data, size);
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end = text.find('\0'); end != std::string::npos;
       start = end + 1, end = text.find('\0', start)) {
    arguments.push_back(text.substr(start, end - start));
  }
  arguments.push_back(text.substr(start));

  const CommandLine line = parseCommandLine(arguments);
  fuzzCheck(line.width > 0 && line.height > 0, "the window size stays positive");
  std::string pending = line.keys;
  std::string replayed;
  while (!pending.empty()) {
    const std::size_t before = pending.size();
    const std::string batch = takeKeyBatch(pending);
    fuzzCheck(!batch.empty() && pending.size() < before, "every batch takes keys");
    fuzzCheck(batch.back() == '.' || pending.empty(), "a batch ends at a '.' or the script");
    replayed += batch;
  }
  fuzzCheck(replayed == line.keys, "the batches are the key script in order");
  return 0;
}
