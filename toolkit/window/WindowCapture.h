// Captures of the colour, stencil and depth buffers of the current viewport as image files.
#ifndef TARNEL_TOOLKIT_WINDOW_WINDOWCAPTURE_H
#define TARNEL_TOOLKIT_WINDOW_WINDOWCAPTURE_H

#include <string>

// Each reads one buffer of the current GL viewport from the current context and writes
// it to path as a binary PPM, top row first, replacing any file of that name. A file
// that cannot be created is skipped: nothing is written and the result is false.

// The colour buffer as a "P6" image.
bool captureColorBuffer(const std::string& path);
// The stencil buffer as a "P5" image of the raw stencil values.
bool captureStencilBuffer(const std::string& path);
// The depth buffer as a "P5" image; the far plane is 255.
bool captureDepthBuffer(const std::string& path);

// The colour buffer as a PNG image, or as a "P6" PPM image when path ends in ".ppm".
bool captureColorPicture(const std::string& path);

#endif
