// Text settings and layout: the font, direction, size and justification of graphics text,
// and how wide and high a string is in them. Drawing is in screen_text.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "surface/model/outcome.h"

namespace wirekit::surface {

// Font 0 is the 8x8 bitmap of code page 437, scaled by whole factors; fonts 1 to 10 are
// stroked, scaled smoothly.
constexpr int bitmap_font = 0;
constexpr int last_font = 10;
// Charsize 0 takes the size from the user factors; stroked fonts are unscaled at charsize 4
// and scaled by size_factor at the others.
constexpr int user_char_size = 0;
constexpr int max_char_size = 10;

struct TextStyle {
  int font = bitmap_font;
  int direction = 0;   // 0 left to right, 1 bottom to top (turned a quarter left)
  int charsize = 1;
  int horiz = 0;       // 0 left, 1 centre, 2 right
  int vert = 2;        // 0 bottom, 1 centre, 2 top
  int multx = 1, divx = 1, multy = 1, divy = 1;
};

// A bad direction or size, or a font number we do not have (reported as unknown_font),
// changes nothing.
Outcome set_text_style(TextStyle& style, int font, int direction, int charsize);
// Values other than 0, 1 and 2 change nothing.
Outcome set_text_justify(TextStyle& style, int horiz, int vert);
// Each factor 1 to 32767; anything else changes nothing.
Outcome set_user_char_size(TextStyle& style, int multx, int divx, int multy, int divy);

// Pixels along the text's direction and across it, at most 32767.
int text_width(const TextStyle& style, std::string_view text);
int text_height(const TextStyle& style);
// The same without the limit, for laying out text that runs far off the screen.
std::int64_t text_length(const TextStyle& style, std::string_view text);
std::int64_t text_thickness(const TextStyle& style);

// textheight of a stroked font (1 to 10) at charsize 4, where it is unscaled.
int natural_height(int font);
// The fraction by which charsize 1 to 10 scales a stroked font's unscaled size.
struct SizeFactor {
  int n, d;
};
SizeFactor size_factor(int charsize);

// The scale of a stroked font: n / d pixels a font unit, on each axis of the glyphs.
struct StrokeScale {
  std::int64_t nx, dx, ny, dy;
};
StrokeScale stroke_scale(const TextStyle& style);
// Whole factors of the bitmap font.
struct BitmapScale {
  int fx, fy;
};
BitmapScale bitmap_scale(const TextStyle& style);

// Width of the whole string in font units (stroked) or in characters (bitmap).
std::int64_t text_units(const TextStyle& style, std::string_view text);
// value * n / d rounded to the nearest integer, halves away from zero, so that a picture
// turned round rounds the same way; d > 0.
inline std::int64_t scaled(std::int64_t value, std::int64_t n, std::int64_t d) {
  const std::int64_t num = value * n;
  const std::int64_t top = 2 * (num < 0 ? -num : num) + d, bottom = 2 * d;
  // Text positions nearly always fit 32 bits, whose division is several times faster.
  const std::int64_t magnitude =
      top <= INT32_MAX && bottom <= INT32_MAX
          ? std::int64_t{std::uint32_t(top) / std::uint32_t(bottom)}
          : top / bottom;
  return num < 0 ? -magnitude : magnitude;
}

// The font number's name ("default", "triplex", ...) and the file its glyphs came from.
const char* font_name(int font);
const char* font_source(int font);

}  // namespace wirekit::surface
