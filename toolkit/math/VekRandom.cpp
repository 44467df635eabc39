// Pseudo-random bit generator combining three shift registers.
#include "toolkit/math/VekRandom.h"

#include <cstring>

VekRandom vekRandom;

void VekRandom::seed(std::uint32_t seedA, std::uint32_t seedB, std::uint32_t seedC) {
  a = seedA;
  b = seedB;
  c = seedC;
}

std::uint32_t VekRandom::next() {
  std::uint32_t result = 0;
  for (int i = 0; i < 32; ++i) {
    // a: 32 bits, feedback from bits 0, 2, 4, 6 and 31 into bit 31.
    const std::uint32_t feedback = (a ^ (a >> 2) ^ (a >> 4) ^ (a >> 6) ^ (a >> 31)) & 1u;
    a = (feedback << 31) | (a >> 1);
    // b: 31 bits, bit 30 receives b2 ^ b30.
    b = (((b & 4u) << 28) ^ (b & 0x40000000u)) | (b >> 1);
    // c: 29 bits, bit 28 receives c1 ^ c28.
    c = (((c & 2u) << 27) ^ (c & 0x10000000u)) | (c >> 1);
    // a chooses which of b and c supplies the output bit.
    const std::uint32_t bit = (a & 1u) ? (b & 1u) : (c & 1u);
    result = (result << 1) ^ bit;
  }
  return result;
}

double VekRandom::unitDouble(std::uint32_t u) {
  // 1.0 has the exponent bits 0x3ff and a zero mantissa; u fills the mantissa's top 32 bits,
  // giving exactly 1 + u / 2^32.
  const std::uint64_t bits = 0x3ff0000000000000ull | (static_cast<std::uint64_t>(u) << 20);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value - 1.0;
}
