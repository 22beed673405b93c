// Types and constants shared by the library's classes.
#pragma once

#include <cstdint>

namespace wirekit {

// 8-bit flag: 0 false, 1 true.
using BOOLEAN = std::uint8_t;

// Viewing distance of the perspective projections of polygons and graphs.
constexpr float VIEW_DISTANCE = 200.0f;

// Boundary codes of a clip rectangle's sides, one bit each; also the bits of an outcode.
constexpr std::uint8_t LEFT = 1;
constexpr std::uint8_t RIGHT = 2;
constexpr std::uint8_t BOTTOM = 4;
constexpr std::uint8_t TOP = 8;

}  // namespace wirekit
