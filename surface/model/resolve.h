// Palette indices to colours, a frame at a time: 3 or 4 bytes a pixel from a table of 16 colours,
// by byte shuffles of the widest kind the processor has (chosen at run time), or plain stores.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace wirekit::surface {

// The bytes that each of the 16 palette indices becomes, in output order.
using Colours3 = std::array<std::array<std::uint8_t, 3>, 16>;
using Colours4 = std::array<std::array<std::uint8_t, 4>, 16>;

enum class ResolvePath : std::uint8_t { scalar, ssse3, avx2 };

// Whether this build and this processor can take `path`; scalar always can.
bool supported(ResolvePath path);
// The widest supported path: the one the calls without a path take.
ResolvePath best_resolve_path();

// out[3i..3i+2] = colours[indices[i] & 15] for every i (the bits above the low four are not a
// colour). Writes nothing when `out` holds fewer than 3 bytes per index.
void resolve3(std::span<const std::uint8_t> indices, const Colours3& colours,
              std::span<std::uint8_t> out);
// The same with 4 bytes a pixel.
void resolve4(std::span<const std::uint8_t> indices, const Colours4& colours,
              std::span<std::uint8_t> out);

// The same on a given path, so that each can be checked against the others; an unsupported
// path takes the scalar one.
void resolve3(ResolvePath path, std::span<const std::uint8_t> indices, const Colours3& colours,
              std::span<std::uint8_t> out);
void resolve4(ResolvePath path, std::span<const std::uint8_t> indices, const Colours4& colours,
              std::span<std::uint8_t> out);

}  // namespace wirekit::surface
