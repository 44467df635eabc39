// Bitmap font in the VEKF format, drawn with glBitmap from one display list per character code.
#ifndef TARNEL_TOOLKIT_TEXT_VEKFONTASCII_H
#define TARNEL_TOOLKIT_TEXT_VEKFONTASCII_H

#include <cstddef>
#include <string>

#include "toolkit/text/VekFont.h"

// The glyph layout of a VEKF block: the header text "VEKF", a space and the glyph
// width and height as two integers in C "%i" form, a NUL byte, then 256 glyphs in
// character-code order, each glyphHeight rows of (glyphWidth + 7) / 8 bytes from
// the bottom row up, the most significant bit of a row's first byte leftmost.
struct VekfLayout {
  int glyphWidth = 0;
  int glyphHeight = 0;
  // The first byte of glyph 0.
  const unsigned char* glyphs = nullptr;
};

// Reads the header of the size bytes at data into layout. False, leaving layout
// alone, when the header is not VEKF, has no NUL within the block, gives a size
// that is not positive, or declares more glyph bytes than follow it.
bool readVekfLayout(const unsigned char* data, std::size_t size, VekfLayout& layout);

class VekFontAscii : public VekFont {
 public:
  // Reads the font at data when it is not null. Building the display lists needs a
  // current GL context.
  explicit VekFontAscii(const unsigned char* data = nullptr, std::size_t size = 0);
  ~VekFontAscii() override;

  // Clears, then reads the VEKF block at data and compiles its 256 glyphs into
  // display lists. The font stays not loaded when the block is refused or GL gives
  // no lists; width and height are the glyph size once the header was accepted.
  bool init(const unsigned char* data, std::size_t size) override;
  void clear() override;
  // Prints the characters in order, then brings the raster position back to where
  // the line began and one line height lower.
  bool print(const std::string& text) const override;
  // Calls the display list of the character's code, taken as 0 to 255.
  bool printChar(char c) const override;

  int glyphWidth() const { return glyphWidth_; }
  int glyphHeight() const { return glyphHeight_; }
  // First of the 256 consecutive display lists; -1 while there are none.
  int listBase() const { return listBase_; }

 private:
  // Compiles one list per glyph, each drawing the glyph with its top-left pixel at
  // the raster position and advancing it by width().
  void buildLists(const unsigned char* glyphs);

  int glyphWidth_ = 0;
  int glyphHeight_ = 0;
  int listBase_ = -1;
};

#endif
