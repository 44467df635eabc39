// Decoder of the VEKZ blocks in which the programs carry compressed data compiled into them.
#ifndef TARNEL_TOOLKIT_DATA_VEKZ_H
#define TARNEL_TOOLKIT_DATA_VEKZ_H

#include <cstddef>
#include <string>

// Decodes the VEKZ block of blockSize bytes at block into data.
//
// A block is the text "VEKZ method compressedSize size checksum" (unsigned decimal
// numbers separated by spaces), a NUL byte, then compressedSize payload bytes. Method 0
// stores the data itself (compressedSize at most size; missing bytes are zero), method 1
// one LZF block that expands to exactly size bytes. The checksum (CRC-32 of the data) is
// not verified.
//
// A malformed header, a payload past the end of the block, a stored payload larger
// than size, an unknown method or a size that the payload cannot expand to gives false
// and leaves data untouched. An LZF payload that is corrupt or expands to another
// size gives false and leaves data holding size bytes.
bool decodeVekz(std::string& data, const void* block, std::size_t blockSize);

#endif
