// Escapes for the bytes a terminal would act on or garble.
#include "toolkit/data/PrintableText.h"

// Builds the result in one pass, byte by byte, so a multi-byte UTF-8 character becomes several
// escapes.
std::string printableText(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative; unsigned, 0xff gives digit indexes 15
    // and 15.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      result += c;
    } else if (c == '\t') {
      result += "\\t";
    } else if (c == '\n') {
      result += "\\n";
    } else if (c == '\r') {
      result += "\\r";
    } else {
      result += "\\x";
      result += digits[byte >> 4];
      result += digits[byte & 0xf];
    }
  }
  return result;
}
