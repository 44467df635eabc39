// Captures of the colour, stencil and depth buffers of the current viewport as PPM files.
#include "toolkit/window/WindowCapture.h"

#include <fstream>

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
