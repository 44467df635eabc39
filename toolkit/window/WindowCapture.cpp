// Captures of the colour, stencil and depth buffers of the current viewport as image files.
#include "toolkit/window/WindowCapture.h"

#include <fstream>

#include "toolkit/data/Image.h"
#include "toolkit/framebuffer/VekFrameBuffer.h"

namespace {

// The pixels are read before the file is opened, so the capture shows the frame as it
// was when asked for, whatever the file system does.
template <typename FrameBuffer>
bool capture(const std::string& path) {
  const FrameBuffer pixels;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  pixels.writePPM(out);
  out.close();
  return !out.fail();
}

}  // namespace

bool captureColorBuffer(const std::string& path) {
  return capture<VekFrameBufferRGB>(path);
}

bool captureStencilBuffer(const std::string& path) {
  return capture<VekFrameBufferStencil<unsigned char, GL_UNSIGNED_BYTE>>(path);
}

bool captureDepthBuffer(const std::string& path) {
  return capture<VekFrameBufferZ<unsigned int, GL_UNSIGNED_INT>>(path);
}

bool captureColorPicture(const std::string& path) {
  const std::string suffix = ".ppm";
  if (path.size() >= suffix.size() &&
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return captureColorBuffer(path);
  }
  const VekFrameBufferRGB pixels;
  const std::string rgb(reinterpret_cast<const char*>(pixels.data()),
                        3 * static_cast<std::size_t>(pixels.size()));
  std::string png;
  if (!writePng(png, static_cast<unsigned int>(pixels.width()),
                static_cast<unsigned int>(pixels.height()), rgb)) {
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  out.close();
  return !out.fail();
}
