// PNG files decoded for the tests that check the pictures the programs write.
#ifndef TARNEL_TESTS_SUPPORT_PNGPIXELS_H
#define TARNEL_TESTS_SUPPORT_PNGPIXELS_H

#include <png.h>

#include <string>

// The PNG held in file decoded by libpng's simplified reader: RGB bytes, top row first, with
// its size; empty when the bytes are no PNG.
inline std::string pngPixels(const std::string& file, unsigned int& width, unsigned int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return "";
  image.format = PNG_FORMAT_RGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, &pixels[0], 0, nullptr)) return "";
  width = image.width;
  height = image.height;
  return pixels;
}

#endif
