// Bitmap font in the VEKF format, drawn with glBitmap from one display list per character code.
#include "toolkit/text/VekFontAscii.h"

#include <GL/gl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolkit/framebuffer/VekGLScope.h"

namespace {

constexpr int kGlyphCount = 256;

// Reads an integer as C's "%i" does (decimal, 0x hexadecimal or 0 octal, after white
// space) from the NUL-terminated text at p; false when there is none or it leaves
// the int range.
bool readInt(const char*& p, int& value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(p, &end, 0);
  if (end == p || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  p = end;
  return true;
}

}  // namespace

bool readVekfLayout(const unsigned char* data, std::size_t size, VekfLayout& layout) {
  static const char kMagic[] = "VEKF ";
  const std::size_t magicLength = sizeof kMagic - 1;
  if (data == nullptr || size < magicLength || std::memcmp(data, kMagic, magicLength) != 0) {
    return false;
  }
  // The header must end inside the block, so the scan below stays inside it too.
  const void* nul = std::memchr(data, 0, size);
  if (nul == nullptr) return false;
  const auto* glyphs = static_cast<const unsigned char*>(nul) + 1;
  const char* text = reinterpret_cast<const char*>(data) + magicLength;
  int width = 0;
  int height = 0;
  if (!readInt(text, width) || !readInt(text, height) || width <= 0 || height <= 0) return false;
  // Compared by division, so no product of large declared sizes can overflow.
  const std::size_t available = size - static_cast<std::size_t>(glyphs - data);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  if (static_cast<std::size_t>(height) > available / kGlyphCount / rowBytes) return false;
  layout.glyphWidth = width;
  layout.glyphHeight = height;
  layout.glyphs = glyphs;
  return true;
}

VekFontAscii::VekFontAscii(const unsigned char* data, std::size_t size) {
  init(data, size);
}

VekFontAscii::~VekFontAscii() {
  clear();
}

bool VekFontAscii::init(const unsigned char* data, std::size_t size) {
  clear();
  VekfLayout layout;
  if (!readVekfLayout(data, size, layout)) return false;
  glyphWidth_ = layout.glyphWidth;
  glyphHeight_ = layout.glyphHeight;
  width_ = glyphWidth_;
  height_ = glyphHeight_;
  buildLists(layout.glyphs);
  loaded_ = listBase_ != -1;
  return loaded_;
}

void VekFontAscii::clear() {
  loaded_ = false;
  if (listBase_ != -1) {
    glDeleteLists(static_cast<GLuint>(listBase_), kGlyphCount);
    listBase_ = -1;
  }
}

bool VekFontAscii::print(const std::string& text) const {
  if (!loaded_) return false;
  {
    // Popping the current state brings the raster position back to the line's start.
    const VekAttribScope line(GL_LIST_BIT | GL_CURRENT_BIT);
    for (char c : text) printChar(c);
  }
  glBitmap(0, 0, 0, 0, 0, static_cast<GLfloat>(-height_), nullptr);
  return true;
}

bool VekFontAscii::printChar(char c) const {
  if (!loaded_) return false;
  glCallList(static_cast<GLuint>(listBase_) + static_cast<unsigned char>(c));
  return true;
}

void VekFontAscii::buildLists(const unsigned char* glyphs) {
  const GLuint base = glGenLists(kGlyphCount);
  // No context, or no room for the lists: the font cannot draw.
  if (base == 0) return;
  listBase_ = static_cast<int>(base);
  // glBitmap reads the glyphs through the unpack state while the lists compile:
  // tightly packed rows, whatever the caller had set.
  const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  const std::size_t glyphBytes =
      static_cast<std::size_t>(glyphHeight_) * ((static_cast<std::size_t>(glyphWidth_) + 7) / 8);
  for (int c = 0; c < kGlyphCount; ++c) {
    glNewList(base + static_cast<GLuint>(c), GL_COMPILE);
    // Origin (0, height - 1): the glyph's top-left pixel lands on the raster position.
    glBitmap(glyphWidth_, glyphHeight_, 0, static_cast<GLfloat>(glyphHeight_ - 1),
             static_cast<GLfloat>(width_), 0, glyphs + static_cast<std::size_t>(c) * glyphBytes);
    glEndList();
  }
}
