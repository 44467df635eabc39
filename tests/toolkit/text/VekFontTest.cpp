// VEKF headers checked against the data that follows them, and the embedded 8 x 8 font.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "toolkit/data/VekFont8x8.h"
#include "toolkit/text/VekFontAscii.h"

namespace {

// A block of the header text, its NUL and glyphBytes zero bytes.
std::vector<unsigned char> block(const std::string& header, std::size_t glyphBytes) {
  std::vector<unsigned char> data(header.begin(), header.end());
  data.push_back(0);
  data.resize(data.size() + glyphBytes, 0);
  return data;
}

TEST(VekFontTest, EmbeddedFontLayout) {
  VekfLayout layout;
  ASSERT_TRUE(readVekfLayout(vekFont8x8, vekFont8x8Size, layout));
  EXPECT_EQ(8, layout.glyphWidth);
  EXPECT_EQ(8, layout.glyphHeight);
  EXPECT_EQ(vekFont8x8 + 9, layout.glyphs);
  EXPECT_EQ(0, std::memcmp(vekFont8x8, "VEKF 8 8", 9));
}

TEST(VekFontTest, HeadersAcceptedAndRefused) {
  struct Case {
    const char* header;
    std::size_t glyphBytes;
    bool accepted;
    int width, height;
  };
  const Case cases[] = {
      {"VEKF 8 8", 2048, true, 8, 8},
      {"VEKF 8 8", 2047, false, 0, 0},  // one glyph byte short
      {"VEKF 8 8", 4096, true, 8, 8},   // extra bytes after the glyphs are ignored
      {"VEKF 9 4", 2048, true, 9, 4},   // two bytes a row
      {"VEKF 9 4", 2047, false, 0, 0},
      {"VEKF 16 16", 2048, false, 0, 0},   // claims bigger glyphs than the data holds
      {"VEKF 0x8 010", 2048, true, 8, 8},  // "%i" reads hexadecimal and octal
      {"VEKF\t8\n8", 2048, false, 0, 0},   // the magic ends in a space
      {"VEKF  8   8 ", 2048, true, 8, 8},
      {"VEKF 0 8", 2048, false, 0, 0},
      {"VEKF 8 0", 2048, false, 0, 0},
      {"VEKF -8 8", 2048, false, 0, 0},
      {"VEKF 8 -8", 2048, false, 0, 0},
      {"VEKF 8", 2048, false, 0, 0},
      {"VEKF x 8", 2048, false, 0, 0},
      {"VEKZ 8 8", 2048, false, 0, 0},
      {"vekf 8 8", 2048, false, 0, 0},
      {"VEKF 2147483647 2147483647", 2048, false, 0, 0},  // sizes whose product overflows
      {"VEKF 99999999999 8", 2048, false, 0, 0},          // out of the int range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const std::vector<unsigned char> data = block(c.header, c.glyphBytes);
    VekfLayout layout;
    ASSERT_EQ(c.accepted, readVekfLayout(data.data(), data.size(), layout));
    EXPECT_EQ(c.width, layout.glyphWidth);
    EXPECT_EQ(c.height, layout.glyphHeight);
    EXPECT_EQ(c.accepted ? data.data() + std::strlen(c.header) + 1 : nullptr, layout.glyphs);
  }
}

TEST(VekFontTest, HeaderWithoutNulInsideTheBlockIsRefused) {
  // The digits run to the block's end: a reader that trusted the text to end would
  // scan past it.
  const std::string text = "VEKF 8 8888";
  const std::vector<unsigned char> data(text.begin(), text.end());
  VekfLayout layout;
  EXPECT_FALSE(readVekfLayout(data.data(), data.size(), layout));
  EXPECT_FALSE(readVekfLayout(nullptr, 100, layout));
  EXPECT_FALSE(readVekfLayout(vekFont8x8, 4, layout));
}

TEST(VekFontTest, EveryPrintableCharacterHasItsOwnGlyph) {
  const unsigned char* glyphs = vekFont8x8 + 9;
  std::set<std::string> seen;
  for (int code = 0x21; code < 0x7F; ++code) {
    const std::string glyph(reinterpret_cast<const char*>(glyphs + code * 8), 8);
    EXPECT_NE(std::string(8, '\0'), glyph) << "blank glyph for '" << char(code) << "'";
    EXPECT_TRUE(seen.insert(glyph).second) << "'" << char(code) << "' looks like another";
  }
  EXPECT_EQ(std::string(8, '\0'), std::string(reinterpret_cast<const char*>(glyphs + 32 * 8), 8));
}

}  // namespace
