// Pseudo-random bit generator combining three shift registers.
#ifndef TARNEL_TOOLKIT_MATH_VEKRANDOM_H
#define TARNEL_TOOLKIT_MATH_VEKRANDOM_H

#include <cstdint>

struct VekRandom {
  // Register a selects whether each output bit comes from register b or register c.
  std::uint32_t a = 199125;
  std::uint32_t b = 90618;
  std::uint32_t c = 189419;

  void seed(std::uint32_t seedA, std::uint32_t seedB, std::uint32_t seedC);
  // The next 32 bits; the first bit produced is the most significant.
  std::uint32_t next();
  // u / 2^32, in [0, 1).
  static double unitDouble(std::uint32_t u);
};

// The toolkit's generator, seeded with 199125, 90618, 189419 before main runs.
extern VekRandom vekRandom;

#endif
