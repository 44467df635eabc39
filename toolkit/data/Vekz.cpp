// VEKZ block decoding on top of liblzf.
#include "toolkit/data/Vekz.h"

#include <lzf.h>

#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

struct VekzHeader {
  std::uint32_t method = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t checksum = 0;
};

// The most bytes one LZF input byte can stand for: a three-byte back reference copies
// at most 264 bytes.
constexpr std::uint64_t kLzfMaxExpansion = 88;

// Reads an unsigned decimal number of at most 32 bits after any spaces; false when
// there is no digit or the number overflows.
bool readNumber(const char*& p, const char* end, std::uint32_t& value) {
  while (p < end && *p == ' ') {
    ++p;
  }
  if (p == end || *p < '0' || *p > '9') {
    return false;
  }
  std::uint64_t number = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + static_cast<std::uint64_t>(*p - '0');
    if (number > UINT32_MAX) {
      return false;
    }
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

// Parses the header text (without its NUL): "VEKZ", a space, then four numbers
// separated by spaces, nothing but spaces after them.
bool parseHeader(const char* text, std::size_t length, VekzHeader& header) {
  static const char kMagic[] = "VEKZ ";
  const std::size_t magicLength = sizeof kMagic - 1;
  if (length < magicLength || std::memcmp(text, kMagic, magicLength) != 0) {
    return false;
  }
  const char* p = text + magicLength;
  const char* const end = text + length;
  for (std::uint32_t* field :
       {&header.method, &header.compressedSize, &header.size, &header.checksum}) {
    if (!readNumber(p, end, *field) || (p < end && *p != ' ')) {
      return false;
    }
  }
  while (p < end && *p == ' ') {
    ++p;
  }
  return p == end;
}

}  // namespace

bool decodeVekz(std::string& data, const void* block, std::size_t blockSize) {
  assert((block != nullptr || blockSize == 0) && "decodeVekz: null block with a size");
  const char* const bytes = static_cast<const char*>(block);
  const void* const nul = blockSize > 0 ? std::memchr(bytes, '\0', blockSize) : nullptr;
  if (nul == nullptr) {
    return false;
  }
  const std::size_t headerLength = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
  VekzHeader header;
  if (!parseHeader(bytes, headerLength, header)) {
    return false;
  }
  const char* const payload = bytes + headerLength + 1;
  if (header.compressedSize > blockSize - headerLength - 1) {
    return false;
  }

  switch (header.method) {
    case 0:
      if (header.compressedSize > header.size) {
        return false;
      }
      data.assign(header.size, '\0');
      std::memcpy(data.data(), payload, header.compressedSize);
      return true;
    case 1: {
      if (header.size > header.compressedSize * kLzfMaxExpansion) {
        return false;
      }
      data.assign(header.size, '\0');
      // lzf_decompress returns 0 for every failure, which is also the length of empty
      // data: an empty result is right only for an empty payload.
      if (header.size == 0) {
        return header.compressedSize == 0;
      }
      const unsigned int length =
          lzf_decompress(payload, header.compressedSize, data.data(), header.size);
      return length == header.size;
    }
    default:
      return false;
  }
}
