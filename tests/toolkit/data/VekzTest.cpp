// VEKZ decoding: round trips through liblzf, stored blocks and malformed blocks.
#include <gtest/gtest.h>
#include <lzf.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "toolkit/data/Vekz.h"

namespace {

// A block made of the header text, its NUL and the payload, in a buffer of exactly
// that size so that a read past its end is caught by the sanitizer build.
std::vector<char> makeBlock(const std::string& header, const std::string& payload) {
  std::vector<char> block(header.begin(), header.end());
  block.push_back('\0');
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

std::string compress(const std::string& data) {
  std::string out(data.size() + data.size() / 16 + 64, '\0');
  const unsigned int length = lzf_compress(data.data(), static_cast<unsigned int>(data.size()),
                                           out.data(), static_cast<unsigned int>(out.size()));
  EXPECT_GT(length, 0u) << "lzf_compress failed";
  out.resize(length);
  return out;
}

std::vector<char> lzfBlock(const std::string& payload, std::size_t size) {
  return makeBlock(
      "VEKZ 1 " + std::to_string(payload.size()) + " " + std::to_string(size) + " 3519185899",
      payload);
}

// Text in the manner of a CSG model: long, repetitive, compresses well.
std::string modelLikeText() {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += "M0_" + std::to_string(i % 12) + " = mesh red 0.5 " + std::to_string(i * 0.25) +
            " 1.0 0.0 0.0 1.0\r\n";
  }
  return text;
}

std::string randomBytes(std::size_t count) {
  std::mt19937 generator(1234);
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<char>(generator() & 0xFF));
  }
  return bytes;
}

bool decode(std::string& data, const std::vector<char>& block) {
  return decodeVekz(data, block.data(), block.size());
}

TEST(VekzTest, LzfBlocksRoundTrip) {
  for (const std::string& original :
       {modelLikeText(), randomBytes(50000), std::string(100000, 'z'), std::string("q")}) {
    const std::string payload = compress(original);
    std::string data = "stale";
    ASSERT_TRUE(decode(data, lzfBlock(payload, original.size()))) << original.size();
    EXPECT_EQ(data, original);
  }
}

TEST(VekzTest, EmptyLzfBlock) {
  std::string data = "stale";
  EXPECT_TRUE(decode(data, makeBlock("VEKZ 1 0 0 0", "")));
  EXPECT_EQ(data, "");
}

TEST(VekzTest, LzfDataOfAnotherSizeIsRejected) {
  const std::string original = modelLikeText();
  const std::string payload = compress(original);
  for (const std::size_t size : {original.size() - 1, original.size() + 1, std::size_t{1}}) {
    std::string data;
    EXPECT_FALSE(decode(data, lzfBlock(payload, size))) << size;
    EXPECT_EQ(data.size(), size);
  }
  std::string data = "untouched";
  EXPECT_FALSE(decode(data, lzfBlock(payload, 0)));
}

TEST(VekzTest, CorruptLzfDataIsRejected) {
  // A back reference as the first token points before the start of the output.
  std::string data;
  EXPECT_FALSE(decode(data, lzfBlock(std::string("\x20\x00\x00", 3), 3)));
  // A literal run announcing more bytes than the payload holds.
  EXPECT_FALSE(decode(data, lzfBlock(std::string(1, '\x1F') + "abc", 32)));
  // A payload cut short in the middle of a back reference.
  const std::string payload = compress(std::string(1000, 'z'));
  EXPECT_FALSE(decode(data, lzfBlock(payload.substr(0, payload.size() - 1), 1000)));
}

TEST(VekzTest, SizeBeyondAnyExpansionIsRejectedWithoutAllocating) {
  std::string data = "untouched";
  EXPECT_FALSE(decode(data, makeBlock("VEKZ 1 3 4294967295 0", std::string("\0ab", 3))));
  EXPECT_EQ(data, "untouched");
}

TEST(VekzTest, StoredBlocks) {
  std::string data = "stale contents that must not survive";
  ASSERT_TRUE(decode(data, makeBlock("VEKZ 0 5 5 0", "hello")));
  EXPECT_EQ(data, "hello");
  // A shorter payload fills the start; the rest is zero, not what data held before.
  ASSERT_TRUE(decode(data, makeBlock("VEKZ 0 3 6 0", "abc")));
  EXPECT_EQ(data, std::string("abc\0\0\0", 6));
  const std::string binary("\0\x01\xFF\0", 4);
  ASSERT_TRUE(decode(data, makeBlock("VEKZ 0 4 4 123", binary)));
  EXPECT_EQ(data, binary);
}

TEST(VekzTest, StoredPayloadLargerThanSizeIsRejected) {
  std::string data = "untouched";
  EXPECT_FALSE(decode(data, makeBlock("VEKZ 0 5 3 0", "hello")));
  EXPECT_EQ(data, "untouched");
}

TEST(VekzTest, WellFormedUnknownMethodIsRejected) {
  for (const char* header : {"VEKZ 2 5 5 0", "VEKZ 4294967295 5 5 0"}) {
    std::string data = "untouched";
    EXPECT_FALSE(decode(data, makeBlock(header, "hello"))) << header;
    EXPECT_EQ(data, "untouched");
  }
}

TEST(VekzTest, MalformedHeadersAreRejected) {
  for (const char* header :
       {"", "VEKZ", "VEKZ ", "VEKX 0 5 5 0", "vekz 0 5 5 0", " VEKZ 0 5 5 0", "VEKZ0 5 5 0",
        "VEKZ 0 5 5", "VEKZ 0 5 5 0 1", "VEKZ 0 5 5 0x", "VEKZ 0 -5 5 0", "VEKZ 0 +5 5 0",
        "VEKZ 0 5a 5 0", "VEKZ 0 5 4294967296 0", "VEKZ 0 5 5 99999999999999999999",
        "VEKZ 0\t5 5 0"}) {
    std::string data = "untouched";
    EXPECT_FALSE(decode(data, makeBlock(header, "hello"))) << '"' << header << '"';
    EXPECT_EQ(data, "untouched");
  }
}

TEST(VekzTest, HeaderToleratesExtraSpacesAndLargeChecksums) {
  std::string data;
  EXPECT_TRUE(decode(data, makeBlock("VEKZ  0  5 5 4294967295 ", "hello")));
  EXPECT_EQ(data, "hello");
}

TEST(VekzTest, TruncatedBlocksAreRejectedWithoutReadingPastTheEnd) {
  const std::string original = modelLikeText().substr(0, 4000);
  const std::vector<char> whole = lzfBlock(compress(original), original.size());
  const std::vector<char> stored = makeBlock("VEKZ 0 5 5 0", "hello");
  for (const std::vector<char>* block : {&whole, &stored}) {
    for (std::size_t length = 0; length < block->size(); ++length) {
      // Each prefix lives in its own buffer of exactly its length.
      const std::vector<char> prefix(block->begin(), block->begin() + length);
      std::string data = "untouched";
      EXPECT_FALSE(decodeVekz(data, prefix.data(), prefix.size())) << length;
      EXPECT_EQ(data, "untouched");
    }
  }
}

TEST(VekzTest, PayloadMayBeFollowedByOtherBytes) {
  std::string data;
  EXPECT_TRUE(decode(data, makeBlock("VEKZ 0 3 3 0", "abcdef")));
  EXPECT_EQ(data, "abc");
}

}  // namespace
