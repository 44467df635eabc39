// Abstract fixed-width bitmap font: advance, line height, and text measured in pixels.
#ifndef TARNEL_TOOLKIT_TEXT_VEKFONT_H
#define TARNEL_TOOLKIT_TEXT_VEKFONT_H

#include <cstddef>
#include <string>

class VekFont {
 public:
  VekFont() = default;
  virtual ~VekFont() = default;
  VekFont(const VekFont&) = delete;
  VekFont& operator=(const VekFont&) = delete;

  // The virtual operations, in the order the font family keeps.
  // Reads a font from size bytes at data; a null pointer only clears. Returns loaded().
  virtual bool init(const unsigned char* data, std::size_t size) = 0;
  // Forgets the font and releases what it holds in GL.
  virtual void clear() = 0;
  // Draws one line at the current raster position and moves the raster position to
  // the start of the next line; false, drawing nothing, when no font is loaded.
  virtual bool print(const std::string& text) const = 0;
  // Draws one character and advances the raster position by its width; false when no
  // font is loaded.
  virtual bool printChar(char c) const = 0;
  // The text's extent in pixels: the widest of its lines by width, the number of
  // lines times height() by height. Lines end at "\n"; a final "\n" starts no
  // further line, and an empty text measures 0 by 0. Every other character counts,
  // carriage returns included.
  virtual void size(const std::string& text, int& textWidth, int& textHeight) const;
  virtual int charWidth(char c) const;

  // Advance of every character, in pixels.
  int width() const { return width_; }
  // Line height, in pixels.
  int height() const { return height_; }
  bool loaded() const { return loaded_; }

 protected:
  int width_ = 0;
  int height_ = 0;
  bool loaded_ = false;
};

#endif
