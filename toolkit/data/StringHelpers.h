// String helpers shared by the settings text, the frame buffers and the text overlay.
#ifndef TARNEL_TOOLKIT_DATA_STRINGHELPERS_H
#define TARNEL_TOOLKIT_DATA_STRINGHELPERS_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// dest becomes src without its carriage returns (code 13).
void removeCarriageReturns(std::string& dest, const std::string& src);

// text becomes everything the stream yields until it fails.
void readStream(std::istream& in, std::string& text);

// Writes the string's bytes unformatted.
void writeString(std::ostream& out, const std::string& text);

// text becomes the printf-formatted result, however long; returns its length.
// A format the C library rejects leaves text empty.
std::size_t stringPrintf(std::string& text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// pieces becomes text cut at every occurrence of separator, searched left to right
// without overlap, keeping empty pieces (an empty text gives one empty piece).
// An empty separator gives the whole text as one piece and false.
bool split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces);

// The number at the start of the string as the C library's atof and atoi read it; 0 when
// there is none. A number out of range gives +-HUGE_VAL or the nearest int.
double toDouble(const std::string& text);
int toInt(const std::string& text);

// "0x" and the value's bytes in memory order, lowest address first, two upper-case
// hexadecimal digits each: 18 characters for a double, 10 for a float.
std::string hexImage(double value);
std::string hexImage(float value);

// 0-15 for a hexadecimal digit of either case, 0 for any other character.
int hexDigit(char c);

// The byte written as the two hexadecimal digits high and low.
unsigned char hexByte(char high, char low);

// The upper-case hexadecimal digit of the number's low four bits.
char hexChar(unsigned int value);

#endif
