// String helpers: formatting, splitting, stream reading and hexadecimal images.
#include "toolkit/data/StringHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

void removeCarriageReturns(std::string& dest, const std::string& src) {
  std::string result;
  result.reserve(src.size());
  for (const char c : src) {
    if (c != '\r') {
      result.push_back(c);
    }
  }
  dest.swap(result);
}

void readStream(std::istream& in, std::string& text) {
  std::string result;
  char chunk[10240];
  // The last read may fail part way; gcount still tells what it delivered.
  while (in) {
    in.read(chunk, sizeof chunk);
    result.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  text.swap(result);
}

void writeString(std::ostream& out, const std::string& text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::size_t stringPrintf(std::string& text, const char* format, ...) {
  // Most results fit this buffer; longer ones are measured by the first pass and
  // formatted again into a string of their exact length.
  // text is replaced only after formatting, as an argument may be text itself.
  char buffer[10240];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) {
    text.clear();
  } else if (static_cast<std::size_t>(length) < sizeof buffer) {
    text.assign(buffer, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    text.assign(large.data(), static_cast<std::size_t>(length));
  }
  va_end(again);
  return text.size();
}

bool split(const std::string& text, const std::string& separator,
           std::vector<std::string>& pieces) {
  pieces.clear();
  if (separator.empty()) {
    pieces.push_back(text);
    return false;
  }
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string::npos;
       found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
  return true;
}

// strtod and strtol read what atof and atoi read, but define the result for numbers out
// of range (atof and atoi leave it undefined): strtod gives +-HUGE_VAL, and the long from
// strtol is clamped to the int range here.
double toDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

int toInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

namespace {

std::string hexImageOfBytes(const unsigned char* bytes, std::size_t count) {
  std::string image = "0x";
  for (std::size_t i = 0; i < count; ++i) {
    image.push_back(hexChar(bytes[i] >> 4));
    image.push_back(hexChar(bytes[i]));
  }
  return image;
}

}  // namespace

std::string hexImage(double value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  return hexImageOfBytes(bytes, sizeof bytes);
}

std::string hexImage(float value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  return hexImageOfBytes(bytes, sizeof bytes);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return 0;
}

unsigned char hexByte(char high, char low) {
  return static_cast<unsigned char>(hexDigit(high) * 16 + hexDigit(low));
}

char hexChar(unsigned int value) {
  return "0123456789ABCDEF"[value & 0xF];
}
