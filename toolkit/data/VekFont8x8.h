// The 8 x 8 bitmap font built into the programs, as a VEKF block in memory.
#ifndef TARNEL_TOOLKIT_DATA_VEKFONT8X8_H
#define TARNEL_TOOLKIT_DATA_VEKFONT8X8_H

#include <cstddef>

// The header "VEKF 8 8" with its NUL (9 bytes) and 256 glyphs of 8 bytes.
inline constexpr std::size_t vekFont8x8Size = 9 + 256 * 8;
extern const unsigned char vekFont8x8[vekFont8x8Size];

#endif
