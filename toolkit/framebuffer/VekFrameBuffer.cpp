// Colour, stencil and depth pixels of the current viewport held in memory, drawn back and
// written as image files.
#include "toolkit/framebuffer/VekFrameBuffer.h"

#include <cmath>
#include <ostream>
#include <string>

#include "toolkit/data/Image.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/framebuffer/VekGLScope.h"

namespace {

// Moves a block of pixels between the GL frame buffer and memory and encodes it as PPM or TGA
// bytes. Building a buffer captures the current viewport and reads at once. Each later read
// compares the held viewport with the current one and resizes the store before GL writes into it.
// Drawing and the image writers take their dimensions from the held viewport, so store and
// viewport must change together. Building, reading and drawing need a current GL context.
void readPixels(const VekViewport& held, GLenum format, GLenum type, GLint alignment, void* data) {
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glReadPixels(held.x, held.y, held.width, held.height, format, type, data);
}

void drawPixels(const VekViewport& held, GLenum format, GLenum type, GLint alignment,
                const void* data) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  // (-1, -1) of this box is the lower left corner of whatever viewport is current.
  const VekOrthoScope ortho(-1, 1, -1, 1, 0, 100);
  // Eye depth 0 lies on the near plane of the box, so colour and stencil fragments drawn from here
  // carry the near end of the depth range into the caller's depth test.
  glRasterPos2f(-1, -1);
  glDrawPixels(held.width, held.height, format, type, data);
}

std::string asBytes(const unsigned char* data, std::size_t count) {
  return std::string(reinterpret_cast<const char*>(data), count);
}

void writePpmTo(std::ostream& out, const VekViewport& held, const std::string& pixels) {
  std::string image;
  // The image is built whole in memory first, so a failed encoding leaves the stream untouched.
  if (writePpm(image, held.width, held.height, pixels)) writeString(out, image);
}

void writeTgaTo(std::ostream& out, const VekViewport& held, const std::string& pixels) {
  std::string image;
  if (writeTga(image, held.width, held.height, pixels)) writeString(out, image);
}

// Depth scaled to [0, 255], as v = value / zMax * 255 when inTgaOrder and as
// value * 255 / zMax otherwise (the two orders may round apart in the last bit).
// Only values a program put into the store itself can fall outside a byte (or be
// NaN); they are pinned to the nearest end rather than overflowing the conversion.
template <typename T>
double scaledDepth(T value, T zMax, bool inTgaOrder) {
  const double v = inTgaOrder ? static_cast<double>(value) / static_cast<double>(zMax) * 255.0
                              : static_cast<double>(value) * 255.0 / static_cast<double>(zMax);
  if (!(v >= 0)) return 0;
  // The limit is 256, not 255, so unsigned values just above zMax keep their fraction: 4294967295
  // gives about 255.0004, which still truncates to 255.
  return v < 256 ? v : 255;
}

}  // namespace

VekFrameBuffer::VekFrameBuffer() : viewport_(true) {}

bool VekFrameBuffer::followViewport(bool storeEmpty) {
  const VekViewport now(true);
  // The comparison includes x and y, so a viewport that only moved is also taken over; resizing
  // the store to the same length then changes nothing.
  if (now == viewport_ && !storeEmpty) return false;
  viewport_ = now;
  return true;
}

std::size_t VekFrameBuffer::storeSize(int elementsPerPixel) const {
  if (viewport_.width <= 0 || viewport_.height <= 0) return 0;
  // Each factor is widened before multiplying, so the product is not formed in int.
  return static_cast<std::size_t>(viewport_.width) * static_cast<std::size_t>(viewport_.height) *
         static_cast<std::size_t>(elementsPerPixel);
}

VekFrameBufferRGB::VekFrameBufferRGB() {
  read();
}

void VekFrameBufferRGB::read() {
  // Resizing comes before data() is taken, because it may move the storage.
  if (followViewport(data_.empty())) data_.resize(storeSize(3));
  readPixels(viewport(), GL_RGB, GL_UNSIGNED_BYTE, 1, data_.data());
}

void VekFrameBufferRGB::draw() const {
  drawPixels(viewport(), GL_RGB, GL_UNSIGNED_BYTE, 1, data_.data());
}

void VekFrameBufferRGB::writePPM(std::ostream& out) const {
  writePpmTo(out, viewport(), asBytes(data_.data(), data_.size()));
}

void VekFrameBufferRGB::writeTGA(std::ostream& out) const {
  writeTgaTo(out, viewport(), asBytes(data_.data(), data_.size()));
}

template <typename T, GLenum type>
VekFrameBufferStencil<T, type>::VekFrameBufferStencil() {
  read();
}

template <typename T, GLenum type>
void VekFrameBufferStencil<T, type>::read() {
  if (followViewport(data_.empty())) data_.resize(storeSize(1));
  readPixels(viewport(), GL_STENCIL_INDEX, type, 1, data_.data());
}

template <typename T, GLenum type>
void VekFrameBufferStencil<T, type>::draw() const {
  // Every bit open, so the drawn values arrive whole whatever mask the caller left.
  glStencilMask(~0u);
  drawPixels(viewport(), GL_STENCIL_INDEX, type, 1, data_.data());
}

template <typename T, GLenum type>
void VekFrameBufferStencil<T, type>::writePPM(std::ostream& out) const {
  writePpmTo(out, viewport(), asBytes(data_.data(), data_.size()));
}

template <typename T, GLenum type>
void VekFrameBufferStencil<T, type>::writeTGA(std::ostream& out) const {
  writeTgaTo(out, viewport(), asBytes(data_.data(), data_.size()));
}

template <typename T, GLenum type>
VekFrameBufferZ<T, type>::VekFrameBufferZ() {
  glGetIntegerv(GL_DEPTH_BITS, &depthBits_);
  read();
}

template <typename T, GLenum type>
void VekFrameBufferZ<T, type>::read() {
  if (followViewport(data_.empty())) data_.resize(storeSize(1));
  // Both element types are four bytes wide, so alignment 4 adds no row padding. RGB and stencil
  // rows need 1: five RGB pixels take 15 bytes, which alignment 4 would pad to 16, past the
  // store's size.
  readPixels(viewport(), GL_DEPTH_COMPONENT, type, 4, data_.data());
}

template <typename T, GLenum type>
void VekFrameBufferZ<T, type>::draw() const {
  drawPixels(viewport(), GL_DEPTH_COMPONENT, type, 4, data_.data());
}

template <typename T, GLenum type>
void VekFrameBufferZ<T, type>::writePPM(std::ostream& out) const {
  std::string grey(data_.size(), '\0');
  for (std::size_t i = 0; i < data_.size(); ++i)
    grey[i] = static_cast<char>(static_cast<unsigned char>(scaledDepth(data_[i], zMax, false)));
  writePpmTo(out, viewport(), grey);
}

template <typename T, GLenum type>
void VekFrameBufferZ<T, type>::writeTGA(std::ostream& out) const {
  std::string rgb(data_.size() * 3, '\0');
  for (std::size_t i = 0; i < data_.size(); ++i) {
    const double v = scaledDepth(data_[i], zMax, true);
    // The fraction left by each digit is scaled by 255 to give the next. A float depth of 0.25
    // gives v = 63.75, w = 191.25 and then 63.75, stored as 63, 191, 63; the far plane 1.0 gives
    // 255, 0, 0.
    const double w = std::fmod(v, 1.0) * 255.0;
    rgb[3 * i] = static_cast<char>(static_cast<unsigned char>(std::floor(v)));
    rgb[3 * i + 1] = static_cast<char>(static_cast<unsigned char>(std::floor(w)));
    rgb[3 * i + 2] =
        static_cast<char>(static_cast<unsigned char>(std::floor(std::fmod(w, 1.0) * 255.0)));
  }
  writeTgaTo(out, viewport(), rgb);
}

// The member templates are defined only here, so another element type needs an instantiation here
// and a matching extern declaration in the header.
template class VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE>;
template class VekFrameBufferZ<float, GL_FLOAT>;
template class VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT>;
