// Breaking overlay text into lines that fit a number of columns.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/VekTextOverlay.h"

namespace {

TEST(VekTextWrapTest, LinesBreakAtBlanksOrAtTheEdge) {
  struct Case {
    const char* label;
    std::string text;
    int columns;
    std::string wrapped;
  };
  const std::string stats = "Depth   Buffer Clears:         1.00       1.00       1.00       1.00";
  const Case cases[] = {
      {"fits", "Samples:     3\nDraw Time:", 14, "Samples:     3\nDraw Time:"},
      {"words", "one two three four", 9, "one two\nthree\nfour"},
      {"a word wider than the line", "abcdefghijkl", 5, "abcde\nfghij\nkl"},
      {"blanks at the break are dropped", "ab      cd   ", 4, "ab\ncd"},
      {"carriage returns", "a b\r\nc", 1, "a\nb\nc"},
      {"no columns", "a b\r\nc", 0, "a b\nc"},
      // After ": " the value's column holds the lines the break makes.
      {"label and value", "Renderer: llvmpipe LLVM 15.0.7 256 bits", 20,
       "Renderer: llvmpipe\n          LLVM\n          15.0.7 256\n          bits"},
      // A statistics line at the columns of a 480 pixel window: three values fit, the
      // mean goes under the first.
      {"statistics", stats, 58, stats.substr(0, 57) + "\n" + std::string(31, ' ') + "1.00"},
      // Too far right for an indent: the breaks start at the left edge.
      {"value too far right", "Name:       abc def", 15, "Name:       abc\ndef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(wrapText(c.text, c.columns), c.wrapped);
  }
}

}  // namespace
