// CRC-32 (the polynomial of zlib and PNG) of a byte string: the checksum of VEKZ blocks.
#ifndef TARNEL_APPS_VIEWER_TOOLS_CRC32_H
#define TARNEL_APPS_VIEWER_TOOLS_CRC32_H

#include <cstdint>
#include <string>

inline std::uint32_t crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

#endif
