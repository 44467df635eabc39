// Colour, stencil and depth pixels of the current viewport held in memory, drawn back and
// written as image files.
#ifndef TARNEL_TOOLKIT_FRAMEBUFFER_VEKFRAMEBUFFER_H
#define TARNEL_TOOLKIT_FRAMEBUFFER_VEKFRAMEBUFFER_H

#include <GL/gl.h>

#include <cstddef>
#include <iosfwd>
#include <type_traits>
#include <vector>

#include "toolkit/framebuffer/VekViewport.h"

// Pixels of one buffer of the viewport that was current at the last read, stored as
// OpenGL returns them: rows bottom to top, each row left to right, no gaps.
class VekFrameBuffer {
 public:
  VekFrameBuffer(const VekFrameBuffer&) = delete;
  VekFrameBuffer& operator=(const VekFrameBuffer&) = delete;

  // Reads the current viewport's pixels; the store follows the viewport when it changed.
  virtual void read() = 0;
  // Draws the held pixels with their lower left corner at that of the current
  // viewport (not at the held x, y), through the caller's per-fragment tests.
  virtual void draw() const = 0;
  // Writes a binary PPM image, top row first; nothing when the pixels cannot be encoded.
  virtual void writePPM(std::ostream& out) const = 0;
  // Writes a 24-bit TGA image; nothing when the pixels cannot be encoded.
  virtual void writeTGA(std::ostream& out) const = 0;
  virtual ~VekFrameBuffer() = default;

  int x() const { return viewport_.x; }
  int y() const { return viewport_.y; }
  int width() const { return viewport_.width; }
  int height() const { return viewport_.height; }
  int size() const { return viewport_.size(); }

 protected:
  // Holds the current viewport; the derived class sizes its store and reads.
  VekFrameBuffer();

  // Loads the current viewport. When it differs from the held one, or the store is
  // empty, it becomes the held one and the result is true: the store must be resized.
  bool followViewport(bool storeEmpty);
  // Number of elements a store of the held viewport needs.
  std::size_t storeSize(int elementsPerPixel) const;
  const VekViewport& viewport() const { return viewport_; }

 private:
  VekViewport viewport_;
};

// Colour pixels: three bytes (red, green, blue) each.
class VekFrameBufferRGB : public VekFrameBuffer {
 public:
  VekFrameBufferRGB();

  void read() override;
  void draw() const override;
  void writePPM(std::ostream& out) const override;
  void writeTGA(std::ostream& out) const override;

  // 3 * size() bytes.
  unsigned char* data() { return data_.data(); }
  const unsigned char* data() const { return data_.data(); }

 private:
  std::vector<unsigned char> data_;
};

// Stencil values, one T each, read and drawn as the GL type `type`. Only
// VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE> exists.
template <typename T, GLenum type>
class VekFrameBufferStencil : public VekFrameBuffer {
 public:
  VekFrameBufferStencil();

  void read() override;
  // Also opens every stencil bit for writing (glStencilMask(~0)) and leaves it so.
  void draw() const override;
  // A grey image of the raw stencil values.
  void writePPM(std::ostream& out) const override;
  // The TGA encoder takes only colour pixels, so this writes nothing.
  void writeTGA(std::ostream& out) const override;

  // size() values.
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  std::vector<T> data_;
};

// Depth values, one T each, read and drawn as the GL type `type`. Only
// VekFrameBufferZ<float, GL_FLOAT> and VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT> exist.
template <typename T, GLenum type>
class VekFrameBufferZ : public VekFrameBuffer {
 public:
  // The depth that maps to image byte 255. For unsigned int it is 0xFFFFE500 rather
  // than the largest value, as some drivers report the far plane so; larger values
  // still give 255.
  static constexpr T zMax = std::is_floating_point_v<T> ? T(1) : T(4294960384u);

  VekFrameBufferZ();

  void read() override;
  void draw() const override;
  // A grey image: each value becomes trunc(value * 255 / zMax).
  void writePPM(std::ostream& out) const override;
  // Each value spread over three bytes, most significant first, in base 255:
  // v = value / zMax * 255 gives floor(v), then the next two base-255 digits of v.
  void writeTGA(std::ostream& out) const override;

  // size() values.
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  // GL_DEPTH_BITS when the buffer was created.
  int depthBits() const { return depthBits_; }

 private:
  int depthBits_ = 0;
  std::vector<T> data_;
};

extern template class VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE>;
extern template class VekFrameBufferZ<float, GL_FLOAT>;
extern template class VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT>;

#endif
