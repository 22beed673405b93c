// Eight pixels at a time: a byte of one bit per pixel (the leftmost pixel in the top bit, as
// fill patterns, image planes and the bitmap font keep them) spread to eight bytes, the 8-byte
// loads and stores that take such a word to the pixels in memory order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace wirekit::surface {

// spread_bits[b]: byte k (bits 8k to 8k + 7) is bit 7 - k of b, as 0 or 1.
inline constexpr std::array<std::uint64_t, 256> spread_bits = [] {
  std::array<std::uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned i = 0; i < 8; ++i)
      if ((b >> (7 - i)) & 1u) t[b] |= std::uint64_t{1} << (8 * i);
  return t;
}();

// A word of eight pixels (byte k is pixel k) as the eight bytes lie in memory, and back.
inline std::uint64_t memory_order(std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Eight pixels from `p`: byte k of the word is pixel k.
inline std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return memory_order(v);
}

inline void store8(std::uint8_t* p, std::uint64_t v) {
  v = memory_order(v);
  std::memcpy(p, &v, 8);
}

}  // namespace wirekit::surface
