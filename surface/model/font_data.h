// The font tables that tools/fontgen writes at build time: the bitmaps of code page 437 in 8,
// 14 and 16 rows (the graphics font, and the BIOS fonts of the text modes and of the graphics
// modes of 350 and 480 lines) and the ten stroked fonts. Internal to the surface library.
#pragma once

#include <cstdint>

namespace wirekit::surface::font_data {

// One row a byte, the leftmost pixel in the top bit.
extern const std::uint8_t bitmap[256][8];
extern const std::uint8_t bitmap14[256][14];
extern const std::uint8_t bitmap16[256][16];

// Marks a lift of the pen in a glyph's point list.
constexpr std::int8_t pen_up = -128;

// A glyph of codes 32 to 127: its left and right bounds (the advance is right - left) and its
// points, x and y in font units, y downward.
struct StrokeGlyph {
  std::int8_t left, right;
  std::uint32_t first;   // index of the first point (a pair of int8) in the font's points
  std::uint16_t count;   // number of points
};

struct StrokeFont {
  const char* name;      // the font number's name, such as "triplex"
  const char* source;    // the Hershey file it was made from
  int cap_top;           // y of the top of the capitals
  int baseline;          // y of the line the capitals stand on
  const StrokeGlyph* glyphs;  // 96 glyphs
  const std::int8_t* points;  // x, y pairs
};

// Font numbers 1 to 10, in order.
extern const StrokeFont stroked[10];

}  // namespace wirekit::surface::font_data
