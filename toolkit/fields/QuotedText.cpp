// Texts of any bytes written between double quotes with escapes, so they fit on one line.
#include "toolkit/fields/QuotedText.h"

#include "toolkit/data/StringHelpers.h"

namespace {

// Turns any string into one line of printable ASCII between double quotes, and back. readQuoted
// takes each escape that appendQuoted writes, so the pair restores every byte. For settings lines,
// valueNeedsQuotes tells the writer when plain text would not survive, and unquotedValue is the
// reading side, which drops quotes only when a quoted text covers the whole value.
bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Unsigned, because char may be signed: byte 0xE9 would then be negative instead of 233 in the
    // range test and the shift.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte > 0x7E) {
      out += "\\x";
      out += hexChar(byte >> 4);
      out += hexChar(byte);
    } else {
      out += c;
    }
  }
  out += '"';
}

bool readQuoted(const std::string& line, std::size_t& at, std::string& text) {
  if (at >= line.size() || line[at] != '"') return false;
  // Collected apart from text, so a failure halfway leaves the caller's text as it was.
  std::string read;
  for (std::size_t i = at + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      at = i + 1;
      text = read;
      return true;
    }
    if (c != '\\') {
      read += c;
      continue;
    }
    if (++i == line.size()) return false;
    switch (line[i]) {
      case '\\':
      case '"':
        read += line[i];
        break;
      case 't':
        read += '\t';
        break;
      case 'n':
        read += '\n';
        break;
      case 'r':
        read += '\r';
        break;
      case 'x':
        // i stands on the x, so both digits must still lie inside the line.
        if (i + 2 >= line.size() || !isHexDigit(line[i + 1]) || !isHexDigit(line[i + 2])) {
          return false;
        }
        read += static_cast<char>(hexByte(line[i + 1], line[i + 2]));
        i += 2;
        break;
      default:
        return false;
    }
  }
  return false;
}

bool valueNeedsQuotes(const std::string& value) {
  if (value.empty()) return false;
  if (value[0] == ' ' || value[0] == '\t' || value[0] == '"') return true;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
  }
  return false;
}

std::string unquotedValue(const std::string& value) {
  std::size_t at = 0;
  std::string text;
  // Anything behind the closing quote, as in "a" b, keeps the value as it stands, quotes included.
  if (readQuoted(value, at, text) && at == value.size()) return text;
  return value;
}
