// Encoders that turn pixel rows read from OpenGL into PPM, TGA and PNG image files in memory.
#ifndef TARNEL_TOOLKIT_DATA_IMAGE_H
#define TARNEL_TOOLKIT_DATA_IMAGE_H

#include <string>

// Netpbm image of pixel rows given bottom row first, as glReadPixels returns them.
// width * height * 3 bytes make a "P6" colour image, width * height bytes a "P5" grey
// image; the file's rows run top to bottom. Any other byte count: false, out untouched.
bool writePpm(std::string& out, unsigned int width, unsigned int height, const std::string& pixels);

// Uncompressed 24-bit TGA image of RGB pixel rows given bottom row first; the file keeps
// that order (origin at the lower left) and stores each pixel as blue, green, red.
// False, out untouched, unless pixels holds width * height * 3 bytes and both sides fit
// the format's 16 bits.
bool writeTga(std::string& out, unsigned int width, unsigned int height, const std::string& pixels);

// 8-bit RGB PNG image of pixel rows given bottom row first; the file's rows run top to
// bottom. False, out untouched, unless pixels holds width * height * 3 bytes and neither
// side is 0.
bool writePng(std::string& out, unsigned int width, unsigned int height, const std::string& pixels);

#endif
