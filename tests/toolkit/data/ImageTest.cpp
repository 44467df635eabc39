// PPM, TGA and PNG encoders: headers, byte counts, row order and channel order.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/PngPixels.h"
#include "toolkit/data/Image.h"

namespace {

// Feeds small pixel strings to the encoders and compares the output byte for byte, except for PNG,
// which is decoded again with pngPixels. Pixels go in with the bottom row first; PPM and PNG turn
// the rows over, while TGA keeps them and swaps red and blue instead. The encoders return false
// for sizes they refuse and must then leave the output string as it was, which is why those cases
// start from "untouched".
std::string bytes(std::initializer_list<int> values) {
  std::string result;
  for (const int v : values) {
    result.push_back(static_cast<char>(v));
  }
  return result;
}

TEST(PpmTest, ColourImageOfTwoByOne) {
  std::string out;
  const std::string pixels = bytes({1, 2, 3, 250, 251, 252});
  ASSERT_TRUE(writePpm(out, 2, 1, pixels));
  EXPECT_EQ(out, "P6\n2 1\n255\n" + pixels);
}

TEST(PpmTest, GreyImageOfTwoByOne) {
  std::string out;
  // Two bytes for two pixels make a grey image, six would make a colour one: the byte count alone
  // selects P5 or P6.
  ASSERT_TRUE(writePpm(out, 2, 1, bytes({0, 255})));
  EXPECT_EQ(out, "P5\n2 1\n255\n" + bytes({0, 255}));
}

TEST(PpmTest, RefusesOtherByteCountsAndLeavesOutputAlone) {
  // For 2 by 1 pixels only 2 and 6 bytes are valid; these counts lie around both, and 12 is a
  // whole multiple of each.
  for (const std::size_t count : {0u, 1u, 4u, 5u, 7u, 12u}) {
    std::string out = "untouched";
    EXPECT_FALSE(writePpm(out, 2, 1, std::string(count, 'x'))) << count;
    EXPECT_EQ(out, "untouched");
  }
}

TEST(PpmTest, TurnsColourRowsTopToBottom) {
  // Three rows of two pixels, bottom row first as OpenGL reads them.
  const std::string bottom = bytes({10, 11, 12, 13, 14, 15});
  const std::string middle = bytes({20, 21, 22, 23, 24, 25});
  const std::string top = bytes({30, 31, 32, 33, 34, 35});
  std::string out;
  ASSERT_TRUE(writePpm(out, 2, 3, bottom + middle + top));
  EXPECT_EQ(out, "P6\n2 3\n255\n" + top + middle + bottom);
}

TEST(PpmTest, TurnsGreyRowsTopToBottom) {
  std::string out;
  ASSERT_TRUE(writePpm(out, 3, 2, bytes({1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(out, "P5\n3 2\n255\n" + bytes({4, 5, 6, 1, 2, 3}));
}

TEST(TgaTest, OneRedPixel) {
  std::string out;
  ASSERT_TRUE(writeTga(out, 1, 1, bytes({255, 0, 0})));
  EXPECT_EQ(out, bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255}));
}

TEST(TgaTest, KeepsRowOrderSwapsRedAndBlueAndWritesSizesLittleEndian) {
  const unsigned int width = 300;
  const unsigned int height = 2;
  std::string pixels;
  for (unsigned int i = 0; i < width * height; ++i) {
    // Red and green together number the pixels, so a misplaced one shows up: pixel 599 is 87, 2, 7
    // because 599 = 2 * 256 + 87.
    pixels += bytes({static_cast<int>(i % 256), static_cast<int>(i / 256), 7});
  }
  std::string out;
  ASSERT_TRUE(writeTga(out, width, height, pixels));
  ASSERT_EQ(out.size(), 18 + pixels.size());
  // Width 300 is 1 * 256 + 44, so its low byte 44 comes first and then 1; the height gives 2, 0.
  EXPECT_EQ(out.substr(12, 5), bytes({300 & 0xFF, 300 >> 8, 2, 0, 24}));
  EXPECT_EQ(out[17], 0);
  for (unsigned int i = 0; i < width * height; ++i) {
    EXPECT_EQ(out.substr(18 + 3 * i, 3),
              bytes({7, static_cast<int>(i / 256), static_cast<int>(i % 256)}))
        << "pixel " << i;
  }
}

TEST(TgaTest, RefusesAnythingButThreeBytesPerPixel) {
  for (const std::size_t count : {0u, 2u, 5u, 7u}) {
    std::string out = "untouched";
    EXPECT_FALSE(writeTga(out, 2, 1, std::string(count, 'x'))) << count;
    EXPECT_EQ(out, "untouched");
  }
}

TEST(TgaTest, RefusesSidesBeyondSixteenBits) {
  std::string out = "untouched";
  // The byte count fits the size here, so the side of 65536, one more than 16 bits can hold, is
  // the only reason to refuse.
  EXPECT_FALSE(writeTga(out, 65536, 1, std::string(65536 * 3, 'x')));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(writeTga(out, 65535, 1, std::string(65535 * 3, 'x')));
  EXPECT_EQ(out.substr(12, 4), bytes({255, 255, 1, 0}));
}

}  // namespace

namespace {

TEST(PngTest, DecodesToTheRowsTopToBottom) {
  const std::string bottom = bytes({1, 2, 3, 4, 5, 6});
  const std::string top = bytes({250, 251, 252, 0, 128, 255});
  std::string out;
  ASSERT_TRUE(writePng(out, 2, 2, bottom + top));
  unsigned int width = 0, height = 0;
  // pngPixels also sets width and height, so it has to run before they are checked.
  EXPECT_EQ(pngPixels(out, width, height), top + bottom);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 2u);
}

TEST(PngTest, RefusesOtherByteCountsAndEmptyImages) {
  std::string out = "untouched";
  EXPECT_FALSE(writePng(out, 2, 1, std::string(5, 'x')));
  // Zero pixels need zero bytes, so the count agrees and the refusal comes from the empty side.
  EXPECT_FALSE(writePng(out, 0, 1, ""));
  EXPECT_EQ(out, "untouched");
}

}  // namespace
