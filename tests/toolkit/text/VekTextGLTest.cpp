// Bitmap fonts drawn into a real frame buffer and read back, and the text overlay's box,
// placement and GL state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/GLStateSnapshot.h"
#include "tests/support/GLTestSupport.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"
#include "toolkit/data/VekFont8x8.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/text/VekFontAscii.h"
#include "toolkit/text/VekTextOverlay.h"

namespace {

constexpr int kSize = gltest::kWindowSize;

VekViewport viewport(int x, int y, int width, int height) {
  VekViewport v;
  v.x = x;
  v.y = y;
  v.width = width;
  v.height = height;
  return v;
}

// An RGB image of the whole window, rows bottom-up, as glReadPixels gives it.
struct Image {
  std::vector<unsigned char> rgb = std::vector<unsigned char>(kSize * kSize * 3, 0);

  void set(int x, int y, const unsigned char (&colour)[3]) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kSize + x) * 3];
    p[0] = colour[0];
    p[1] = colour[1];
    p[2] = colour[2];
  }
  void fill(const unsigned char (&colour)[3]) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) set(x, y, colour);
  }
};

// Paints into image what an 8 x 8 font with the given glyphs draws for lines whose
// first glyph has its top-left pixel at (left, top): glyph rows are stored bottom
// row first, the most significant bit leftmost.
void paintLines(Image& image, const unsigned char* glyphs, const std::vector<std::string>& lines,
                int left, int top, const unsigned char (&colour)[3]) {
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t k = 0; k < lines[line].size(); ++k) {
      const unsigned char* glyph = glyphs + static_cast<unsigned char>(lines[line][k]) * 8;
      for (int row = 0; row < 8; ++row) {
        for (int bit = 0; bit < 8; ++bit) {
          if (glyph[7 - row] & (0x80 >> bit))
            image.set(left + 8 * static_cast<int>(k) + bit, top - 8 * static_cast<int>(line) - row,
                      colour);
        }
      }
    }
  }
}

// An 8 x 8 VEKF font whose 256 glyphs all differ and none is blank.
std::vector<unsigned char> distinctGlyphs() {
  std::vector<unsigned char> data = {'V', 'E', 'K', 'F', ' ', '8', ' ', '8', 0};
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 8; ++row) {
      const int bits = row == 0 ? code : row == 7 ? ~code : code * 37 + row * 11;
      data.push_back(static_cast<unsigned char>(bits));
    }
  }
  return data;
}

const unsigned char kWhite[3] = {255, 255, 255};
const unsigned char kBlack[3] = {0, 0, 0};

class VekTextGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pixelexpect::resetState();
    ASSERT_TRUE(font.loaded());
  }
  std::vector<unsigned char> window() const { return gltest::readRGB(0, 0, kSize, kSize); }

  VekFontAscii font{vekFont8x8, vekFont8x8Size};
};

TEST_F(VekTextGLTest, EmbeddedFontLoads) {
  EXPECT_EQ(8, font.width());
  EXPECT_EQ(8, font.height());
  EXPECT_EQ(8, font.glyphWidth());
  EXPECT_EQ(8, font.glyphHeight());
  ASSERT_NE(-1, font.listBase());
  EXPECT_TRUE(glIsList(static_cast<GLuint>(font.listBase())));
  EXPECT_TRUE(glIsList(static_cast<GLuint>(font.listBase() + 255)));
}

TEST_F(VekTextGLTest, Size) {
  struct Case {
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {"abc\ndef", 24, 16}, {"abc\n", 24, 8},         {"", 0, 0},          {"\n", 0, 8},
      {"abc\n\n", 24, 16},  {"a\r\nbcd\r\n", 32, 16}, {"\nabcde", 40, 16},
  };
  for (const Case& c : cases) {
    int width = -1, height = -1;
    font.size(c.text, width, height);
    EXPECT_EQ(c.width, width) << c.text;
    EXPECT_EQ(c.height, height) << c.text;
  }
}

TEST_F(VekTextGLTest, PrintedGlyphsMatchTheFontData) {
  // Every printable character, three lines of 32 with carriage-return line ends,
  // which print as plain line ends.
  std::string all;
  std::vector<std::string> lines(1);
  for (int code = 0x20; code < 0x7F; ++code) {
    all += static_cast<char>(code);
    lines.back() += static_cast<char>(code);
    if (lines.back().size() == 32) {
      all += "\r\n";
      lines.emplace_back();
    }
  }
  glColor3f(1, 1, 1);
  printText(font, viewport(3, 5, 240, 100), all);
  Image expected;
  paintLines(expected, vekFont8x8 + 9, lines, 3, 5 + 100 - 1, kWhite);
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), expected.rgb, kSize, kSize));
}

TEST_F(VekTextGLTest, EveryCodeDrawsItsOwnGlyph) {
  // A code mapped to the wrong list (a sign extended byte above 127, say) draws
  // the wrong picture.
  const std::vector<unsigned char> data = distinctGlyphs();
  VekFontAscii every(data.data(), data.size());
  ASSERT_TRUE(every.loaded());
  std::vector<std::string> lines;
  for (int code = 0; code < 256; code += 32) {
    lines.emplace_back();
    for (int k = 0; k < 32; ++k) lines.back() += static_cast<char>(code + k);
  }
  {
    const VekOrthoScope pixels(0, kSize, 0, kSize, -1, 1);
    glColor3f(1, 1, 1);
    glRasterPos2i(0, 200);
    for (const std::string& line : lines) EXPECT_TRUE(every.print(line));
  }
  Image expected;
  paintLines(expected, data.data() + 9, lines, 0, 200, kWhite);
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), expected.rgb, kSize, kSize));
}

TEST_F(VekTextGLTest, FontBuildsWhateverTheUnpackState) {
  // Unpack settings that would misread the glyphs while they compile.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 17);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  VekFontAscii built(vekFont8x8, vekFont8x8Size);
  GLint alignment = 0, rowLength = 0, lsbFirst = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
  EXPECT_EQ(8, alignment);
  EXPECT_EQ(17, rowLength);
  EXPECT_EQ(GL_TRUE, lsbFirst);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  printText(built, viewport(20, 20, 100, 20), "Rg&");
  Image expected;
  paintLines(expected, vekFont8x8 + 9, {"Rg&"}, 20, 39, kWhite);
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), expected.rgb, kSize, kSize));
}

TEST_F(VekTextGLTest, RefusedFontDrawsNothing) {
  const GLuint oldLists = static_cast<GLuint>(font.listBase());
  // The header claims 16 x 16 glyphs, 8192 bytes, over the 2048 of the 8 x 8 data.
  std::vector<unsigned char> data(vekFont8x8, vekFont8x8 + vekFont8x8Size);
  data[5] = '9';
  data[7] = '9';
  EXPECT_FALSE(font.init(data.data(), data.size()));
  EXPECT_FALSE(font.loaded());
  EXPECT_EQ(-1, font.listBase());
  EXPECT_FALSE(glIsList(oldLists));
  const VekOrthoScope pixels(0, kSize, 0, kSize, -1, 1);
  glRasterPos2i(10, 100);
  EXPECT_FALSE(font.print("abc"));
  EXPECT_FALSE(font.printChar('a'));
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), Image().rgb, kSize, kSize));
  EXPECT_FALSE(VekFontAscii().loaded());
  EXPECT_EQ(-1, VekFontAscii().listBase());
}

TEST_F(VekTextGLTest, OverlayPlacementIn640By480) {
  const VekViewport window640 = viewport(0, 0, 640, 480);
  VekTextOverlay overlay(font, window640);
  overlay.setText("0123456789");
  EXPECT_EQ(viewport(4, 460, 88, 16), overlay.boxRect());
  EXPECT_EQ(viewport(8, 464, 80, 8), overlay.textRect());
  struct Case {
    int horizontal, vertical;
    int x, y;
  };
  const Case cases[] = {{1, 1, 276, 232}, {2, 2, 548, 4}, {2, 0, 548, 460}, {3, -1, -4, -4}};
  for (const Case& c : cases) {
    overlay.setHorizontalAlignment(c.horizontal);
    overlay.setVerticalAlignment(c.vertical);
    EXPECT_EQ(viewport(c.x, c.y, 88, 16), overlay.boxRect()) << c.horizontal << " " << c.vertical;
  }
  // Each carriage return counts as a character in the box's width.
  overlay.setText("0123456789\r\nab\r\n");
  EXPECT_EQ(96, overlay.boxRect().width);
  EXPECT_EQ(24, overlay.boxRect().height);
}

// The same picture from two lines, and from one line wrapped in a viewport four
// characters wide (less margin and spacing).
TEST_F(VekTextGLTest, OverlayDrawsBoxShadowAndText) {
  struct Case {
    int viewportWidth;
    const char* text;
    bool wrap;
  };
  const Case cases[] = {{kSize, "Hg|\n@~", false}, {48, "Hg|  @~", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const VekViewport area = viewport(0, 0, c.viewportWidth, kSize);
    VekTextOverlay overlay(font, area);
    overlay.setText(c.text);
    overlay.setWrap(c.wrap);
    overlay.draw();
    const std::vector<unsigned char> actual = window();
    const VekViewport box = overlay.boxRect();
    ASSERT_EQ(viewport(4, kSize - 4 - 24, 32, 24), box);
    auto at = [&](int x, int y) { return &actual[(static_cast<std::size_t>(y) * kSize + x) * 3]; };
    // Inside the box, clear of the text and its shadow: 0.7 of the grey.
    const unsigned char* inside = at(box.x + 2, box.y + 2);
    EXPECT_NEAR(0.7 * 127.5, inside[0], 1.5);
    const unsigned char faded[3] = {inside[0], inside[1], inside[2]};
    const unsigned char* outside = at(box.x + box.width + 1, box.y);
    const unsigned char grey[3] = {outside[0], outside[1], outside[2]};
    EXPECT_NEAR(127.5, grey[0], 1.0);
    // Expected: grey outside, the faded fill inside the outline, the shadow one pixel
    // right and down, the text on top. The outline's own pixels are taken as read.
    Image expected;
    expected.fill(grey);
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + box.width; ++x) {
        const bool border =
            x == box.x || y == box.y || x == box.x + box.width - 1 || y == box.y + box.height - 1;
        const unsigned char read[3] = {at(x, y)[0], at(x, y)[1], at(x, y)[2]};
        expected.set(x, y, border ? read : faded);
      }
    const VekViewport text = overlay.textRect();
    const std::vector<std::string> lines = {"Hg|", "@~"};
    paintLines(expected, vekFont8x8 + 9, lines, text.x + 1, text.y + text.height - 2, kBlack);
    paintLines(expected, vekFont8x8 + 9, lines, text.x, text.y + text.height - 1, kWhite);
    EXPECT_TRUE(pixelexpect::rgbMatches(actual, expected.rgb, kSize, kSize));
    // The outline is black, at least at the corners.
    EXPECT_EQ(0, at(box.x, box.y)[0]);
    EXPECT_EQ(0, at(box.x + box.width - 1, box.y + box.height - 1)[0]);
  }
}

TEST_F(VekTextGLTest, OverlayWithoutFontDrawsOnlyTheBox) {
  VekFontAscii none;
  const VekViewport whole = viewport(0, 0, kSize, kSize);
  VekTextOverlay overlay(none, whole);
  overlay.setText("abc");
  overlay.setBoxColor(VekColor(1.0, 0.0, 0.0, 1.0));
  overlay.setBoxOutline(false);
  overlay.draw();
  // Nothing to measure: the box is the spacing alone, 8 x 8 in the top-left corner.
  Image expected;
  for (int y = kSize - 12; y < kSize - 4; ++y)
    for (int x = 4; x < 12; ++x) expected.set(x, y, {255, 0, 0});
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), expected.rgb, kSize, kSize));
}

TEST_F(VekTextGLTest, CarriageReturnsPrintLikePlainLineEnds) {
  // Carriage returns have a glyph of their own in this font, so one printed shows.
  const std::vector<unsigned char> data = distinctGlyphs();
  VekFontAscii every(data.data(), data.size());
  glColor3f(1, 1, 1);
  printText(every, viewport(10, 10, 100, 100), "ab\ncd");
  const std::vector<unsigned char> plain = window();
  Image expected;
  paintLines(expected, data.data() + 9, {"ab", "cd"}, 10, 109, kWhite);
  EXPECT_TRUE(pixelexpect::rgbMatches(plain, expected.rgb, kSize, kSize, "plain"));
  glClear(GL_COLOR_BUFFER_BIT);
  printText(every, viewport(10, 10, 100, 100), "ab\r\ncd\r");
  EXPECT_TRUE(pixelexpect::rgbMatches(window(), plain, kSize, kSize, "returns"));
}

TEST_F(VekTextGLTest, AnyTextDrawsAndLeavesStateAsFound) {
  std::string hostile = "\n\n\r\t\x01\x7f\xff\x80 end\n";
  for (int i = 0; i < 5000; ++i) hostile += static_cast<char>(i * 7);
  hostile += "\n";
  const VekViewport whole = viewport(0, 0, kSize, kSize);
  const VekViewport none = viewport(0, 0, 0, 0);
  VekTextOverlay overlay(font, whole);
  VekTextOverlay nowhere(font, none);
  for (const std::string& text : {hostile, std::string("\n\n"), std::string("x")}) {
    gltest::setUnusualState();
    const gltest::GLStateSnapshot before = gltest::GLStateSnapshot::take();
    overlay.setText(text);
    overlay.draw();
    nowhere.setText(text);
    nowhere.draw();
    EXPECT_TRUE(gltest::stateKept(before)) << text.size() << " characters";
    printText(font, overlay.textRect(), text);
    printText(font, viewport(10, 10, 0, 0), text);
    EXPECT_TRUE(gltest::stateKept(before)) << text.size() << " characters";
    gltest::clearUnusualState();
  }
}

}  // namespace
