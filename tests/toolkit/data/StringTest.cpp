// String helpers: formatting of any length, splitting, streams and hexadecimal images.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/data/StringHelpers.h"

namespace {

// Checks the text helpers on plain values, mostly as tables of input and expected result. Output
// strings usually start with stale contents, because the helpers must replace what is there and
// not append to it. Several cases pass one string as both source and target. Others carry NUL
// bytes, which have to go through as ordinary data. The hexadecimal tests build on each other:
// hexImage writes the digits that hexByte reads back.
TEST(StringPrintfTest, FormatsShortResults) {
  std::string text = "old contents";
  EXPECT_EQ(stringPrintf(text, "%08d%s", 42, ".ppm"), 12u);
  EXPECT_EQ(text, "00000042.ppm");
}

TEST(StringPrintfTest, FormatsResultsOfAnyLengthCompletely) {
  // Lengths around the 10240-byte stack buffer and far beyond it.
  for (const std::size_t length : {10238u, 10239u, 10240u, 10241u, 100000u}) {
    // One character less than the length, as the %d adds the digit 7.
    const std::string body(length - 1, 'x');
    std::string text;
    EXPECT_EQ(stringPrintf(text, "%s%d", body.c_str(), 7), length) << length;
    EXPECT_EQ(text, body + "7") << length;
  }
}

TEST(StringPrintfTest, AcceptsItsOwnTargetAsArgument) {
  // One length fits the stack buffer and one does not, so both ways of formatting meet the aliased
  // argument.
  for (const std::size_t length : {10u, 20000u}) {
    std::string text(length, 'a');
    // The argument points into the target itself, so the target must not change until formatting
    // is done.
    stringPrintf(text, "<%s>", text.c_str());
    EXPECT_EQ(text, "<" + std::string(length, 'a') + ">") << length;
  }
}

TEST(StringPrintfTest, EmptyResult) {
  std::string text = "old";
  EXPECT_EQ(stringPrintf(text, "%s", ""), 0u);
  EXPECT_EQ(text, "");
}

// One row for the split test: joining the pieces with the separator gives the text again.
struct SplitCase {
  std::string text;
  std::string separator;
  std::vector<std::string> pieces;
};

TEST(SplitTest, CutsAtEveryOccurrenceKeepingEmptyPieces) {
  // The search runs from the left and goes on after each match, without overlap. So ":::" cut at
  // "::" leaves ":c", and "aaaaa" cut at "aa" gives two empty pieces and "a".
  const std::vector<SplitCase> cases = {
      {"a,b,", ",", {"a", "b", ""}},
      {"", ",", {""}},
      {"abc", ",", {"abc"}},
      {",,", ",", {"", "", ""}},
      {",a", ",", {"", "a"}},
      {"a::b:::c", "::", {"a", "b", ":c"}},
      {"aaaaa", "aa", {"", "", "a"}},
      {"x.y.z", ".", {"x", "y", "z"}},
      {"line1\nline2\n", "\n", {"line1", "line2", ""}},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> pieces = {"stale"};
    EXPECT_TRUE(split(c.text, c.separator, pieces)) << c.text;
    EXPECT_EQ(pieces, c.pieces) << "text \"" << c.text << "\" at \"" << c.separator << "\"";
  }
}

TEST(SplitTest, EmptySeparatorGivesWholeTextAndFalse) {
  std::vector<std::string> pieces = {"stale", "entries"};
  // False only reports that there was nothing to cut at; the pieces are still replaced by the
  // whole text.
  EXPECT_FALSE(split("a,b", "", pieces));
  EXPECT_EQ(pieces, std::vector<std::string>{"a,b"});
}

TEST(RemoveCarriageReturnsTest, RemovesOnlyCode13) {
  std::string dest = "stale";
  removeCarriageReturns(dest, "a\r\nb\r\r c\n\r");
  EXPECT_EQ(dest, "a\nb c\n");
  removeCarriageReturns(dest, "no returns\n");
  EXPECT_EQ(dest, "no returns\n");
  std::string same = "x\ry";
  // Source and target are the same string, so clearing the target first would lose the input.
  removeCarriageReturns(same, same);
  EXPECT_EQ(same, "xy");
}

TEST(StreamTest, ReadStreamReadsEverythingAcrossChunks) {
  std::string bytes;
  for (int i = 0; i < 25000; ++i) {
    // As 7 is odd, the low byte runs through all 256 values, NUL and 0xFF included, before it
    // repeats.
    bytes.push_back(static_cast<char>(i * 7));
  }
  std::istringstream in(bytes);
  std::string text = "stale";
  readStream(in, text);
  EXPECT_EQ(text, bytes);

  std::istringstream empty("");
  readStream(empty, text);
  EXPECT_EQ(text, "");
}

TEST(StreamTest, WriteStringWritesEmbeddedNulBytes) {
  // The explicit length keeps the bytes after the NUL.
  const std::string bytes("a\0b\r\n", 5);
  std::ostringstream out;
  writeString(out, bytes);
  EXPECT_EQ(out.str(), bytes);
}

TEST(NumberTest, ToDoubleAndToIntReadLeadingNumbers) {
  EXPECT_DOUBLE_EQ(toDouble("3.5abc"), 3.5);
  EXPECT_DOUBLE_EQ(toDouble(" -1e3"), -1000.0);
  EXPECT_DOUBLE_EQ(toDouble("abc"), 0.0);
  EXPECT_EQ(toInt("12x"), 12);
  EXPECT_EQ(toInt("-7"), -7);
  EXPECT_EQ(toInt(""), 0);
}

// Text may hold any number of digits; numbers out of range keep to the nearest end instead of
// wrapping (atoi's result is undefined there).
TEST(NumberTest, NumbersOutOfRangeGiveTheNearestEnd) {
  EXPECT_EQ(toInt("2147483647"), INT_MAX);
  EXPECT_EQ(toInt("-2147483648"), INT_MIN);
  // Too large for int but not for a 64-bit integer; the 23 digits below exceed that too, so both
  // kinds of overflow are covered.
  EXPECT_EQ(toInt("99999999999"), INT_MAX);
  EXPECT_EQ(toInt("-99999999999"), INT_MIN);
  EXPECT_EQ(toInt("99999999999999999999999"), INT_MAX);
  EXPECT_EQ(toDouble("1e999"), HUGE_VAL);
  EXPECT_EQ(toDouble("-1e999"), -HUGE_VAL);
}

TEST(HexTest, ImagesListBytesInMemoryOrder) {
  // 1.0 has the bits 3FF0000000000000. With the lowest byte first, as on a little-endian machine,
  // F0 and 3F come last.
  EXPECT_EQ(hexImage(1.0), "0x000000000000F03F");
  EXPECT_EQ(hexImage(-2.0), "0x00000000000000C0");
  EXPECT_EQ(hexImage(1.0f), "0x0000803F");
  EXPECT_EQ(hexImage(0.1), "0x9A9999999999B93F");
}

TEST(HexTest, DoubleImageReadsBackBitForBit) {
  // Includes the smallest subnormal number and negative zero, which rounding or a comparison by
  // value could hide.
  for (const double value : {0.1, -123.456e-300, 1.0 / 3.0, 5e-324, -0.0}) {
    const std::string image = hexImage(value);
    ASSERT_EQ(image.size(), 18u);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
      // Byte i has its two digits after the "0x" prefix: for i = 3 they are characters 8 and 9.
      bytes[i] = hexByte(image[2 + 2 * i], image[3 + 2 * i]);
    }
    double back = 0;
    std::memcpy(&back, bytes, sizeof back);
    // Compares bytes because == would take -0.0 and 0.0 as equal.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << image;
  }
}

TEST(HexTest, DigitsBytesAndChars) {
  const std::string digits = "0123456789abcdefABCDEF";
  const int values[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                        11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    EXPECT_EQ(hexDigit(digits[i]), values[i]) << digits[i];
  }
  // The characters just outside the ranges of digits and letters, such as '/' and ':' around 0 to
  // 9, catch a bound that is off by one. '\xFF' is negative where char is signed.
  for (const char other : {'g', 'G', 'x', ' ', '/', ':', '@', '`', '\0', '\xFF'}) {
    EXPECT_EQ(hexDigit(other), 0) << static_cast<int>(other);
  }
  EXPECT_EQ(hexByte('f', 'F'), 255);
  EXPECT_EQ(hexByte('1', '0'), 16);
  // A character that is no digit counts as 0 in its own place only: "z9" is 0 * 16 + 9, and "8q"
  // below is 8 * 16 + 0.
  EXPECT_EQ(hexByte('z', '9'), 9);
  EXPECT_EQ(hexByte('8', 'q'), 128);
  const std::string upper = "0123456789ABCDEF";
  for (unsigned int i = 0; i < 16; ++i) {
    EXPECT_EQ(hexChar(i), upper[i]);
    // The low four bits of 0x1230 are 0, so the digit stays the same: the higher bits are ignored.
    EXPECT_EQ(hexChar(i + 0x1230), upper[i]);
  }
}

}  // namespace
