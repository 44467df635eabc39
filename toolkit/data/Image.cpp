// PPM, TGA and PNG encoders.
#include "toolkit/data/Image.h"

#include <png.h>

#include <cstdint>

#include "toolkit/data/StringHelpers.h"

bool writePpm(std::string& out, unsigned int width, unsigned int height,
              const std::string& pixels) {
  const std::uint64_t pixelCount = std::uint64_t{width} * height;
  std::uint64_t bytesPerPixel = 0;
  if (pixels.size() == pixelCount * 3) {
    bytesPerPixel = 3;
  } else if (pixels.size() == pixelCount) {
    bytesPerPixel = 1;
  } else {
    return false;
  }

  std::string image;
  stringPrintf(image, "%s\n%u %u\n255\n", bytesPerPixel == 3 ? "P6" : "P5", width, height);
  image.reserve(image.size() + pixels.size());
  // OpenGL reads rows bottom-up; Netpbm stores them top-down.
  const std::size_t rowBytes = static_cast<std::size_t>(width * bytesPerPixel);
  for (unsigned int row = height; row-- > 0;) {
    image.append(pixels, row * rowBytes, rowBytes);
  }
  out.swap(image);
  return true;
}

bool writeTga(std::string& out, unsigned int width, unsigned int height,
              const std::string& pixels) {
  if (width > 0xFFFF || height > 0xFFFF || pixels.size() != std::uint64_t{width} * height * 3) {
    return false;
  }

  std::string image(18, '\0');
  image[2] = 2;  // uncompressed true-colour
  image[12] = static_cast<char>(width & 0xFF);
  image[13] = static_cast<char>(width >> 8);
  image[14] = static_cast<char>(height & 0xFF);
  image[15] = static_cast<char>(height >> 8);
  image[16] = 24;  // bits per pixel
  // Byte 17 stays 0: origin at the lower left, like OpenGL's rows, and no alpha bits.
  image.reserve(image.size() + pixels.size());
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    image.push_back(pixels[i + 2]);
    image.push_back(pixels[i + 1]);
    image.push_back(pixels[i]);
  }
  out.swap(image);
  return true;
}

namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// libpng reports errors by jumping back to setjmp, past any destructor: this function
// holds nothing that needs one, and its caller owns the strings.
bool encodePng(std::string* image, unsigned int width, unsigned int height,
               const std::string* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, image, appendPngBytes, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // OpenGL reads rows bottom-up; PNG stores them top-down.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (unsigned int row = height; row-- > 0;) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(pixels->data() + row * rowBytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(std::string& out, unsigned int width, unsigned int height,
              const std::string& pixels) {
  if (width == 0 || height == 0 || pixels.size() != std::uint64_t{width} * height * 3) {
    return false;
  }
  std::string image;
  if (!encodePng(&image, width, height, &pixels)) return false;
  out.swap(image);
  return true;
}
