// Reads a file whole, refusing anything that is not a regular file and anything too large.
#ifndef TARNEL_TOOLKIT_DATA_REGULARFILE_H
#define TARNEL_TOOLKIT_DATA_REGULARFILE_H

#include <cstddef>
#include <iosfwd>
#include <string>

// Reads the file at path whole into text. False, with text empty and reason set to a short
// phrase that follows the file's name ("does not exist", "is a directory", "is not a regular
// file", "is larger than 16 MB", "cannot be read (Permission denied)"), when the path names
// no regular file, when the file cannot be read, or when it holds more than limit bytes. A FIFO
// or a device is refused without being read, so neither blocks nor grows without end.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& text,
                     std::string& reason);

// Reads the stream until it ends into text, as readRegularFile does a file: false, with text
// empty and reason set, when it yields more than limit bytes or fails before its end.
bool readLimitedStream(std::istream& in, std::size_t limit, std::string& text, std::string& reason);

// "16 MB" for 16 << 20, "300 bytes" for 300: the limit as a message gives it.
std::string sizeText(std::size_t bytes);

#endif
