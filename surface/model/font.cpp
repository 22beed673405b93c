// Text settings and layout: validation of the settings and the width and height of strings.
#include "surface/model/font.h"

#include <algorithm>

#include "surface/model/font_data.h"

namespace wirekit::surface {
namespace {

constexpr std::int64_t max_extent = 32767;

bool stroked(const TextStyle& style) { return style.font > bitmap_font; }

const font_data::StrokeFont& stroke_font(int font) {
  return font_data::stroked[std::size_t(std::clamp(font, 1, last_font) - 1)];
}

int clamp_extent(std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, max_extent)); }

}  // namespace

Outcome set_text_style(TextStyle& style, int font, int direction, int charsize) {
  if (direction != 0 && direction != 1) return Outcome::bad_argument;
  if (charsize < 0 || charsize > max_char_size) return Outcome::bad_argument;
  if (font < bitmap_font || font > last_font) return Outcome::unknown_font;
  style.font = font;
  style.direction = direction;
  style.charsize = charsize;
  return Outcome::ok;
}

Outcome set_text_justify(TextStyle& style, int horiz, int vert) {
  if (horiz < 0 || horiz > 2 || vert < 0 || vert > 2) return Outcome::bad_argument;
  style.horiz = horiz;
  style.vert = vert;
  return Outcome::ok;
}

Outcome set_user_char_size(TextStyle& style, int multx, int divx, int multy, int divy) {
  for (int v : {multx, divx, multy, divy})
    if (v < 1 || v > 32767) return Outcome::bad_argument;
  style.multx = multx;
  style.divx = divx;
  style.multy = multy;
  style.divy = divy;
  return Outcome::ok;
}

// textheight of each stroked font at charsize 4, its unscaled size: the capitals of the
// triplex are 28 pixels high there, those of the small font, drawn for small labels, 7.
constexpr int natural_heights[last_font] = {28, 7, 28, 28, 28, 28, 28, 28, 28, 28};

// Charsize 1 to 10 scales the unscaled size by these fractions (charsize 4 is 1).
constexpr SizeFactor size_factors[max_char_size] = {{3, 5}, {2, 3}, {3, 4},  {1, 1}, {4, 3},
                                                    {5, 3}, {2, 1}, {8, 3}, {3, 1}, {10, 3}};

int natural_height(int font) {
  return natural_heights[std::size_t(std::clamp(font, 1, last_font) - 1)];
}

SizeFactor size_factor(int charsize) {
  return size_factors[std::size_t(std::clamp(charsize, 1, max_char_size) - 1)];
}

namespace {

// The factors along and across the text: the charsize's fraction, or the user factors.
struct Factors {
  std::int64_t nx, dx, ny, dy;
};
Factors factors(const TextStyle& style) {
  if (style.charsize == user_char_size) return {style.multx, style.divx, style.multy, style.divy};
  const SizeFactor f = size_factor(style.charsize);
  return {f.n, f.d, f.n, f.d};
}

// Rows from the cap line to the baseline, both included: the natural height times the
// factor across, its fraction dropped, and at least one row.
std::int64_t stroked_height(const TextStyle& style) {
  const Factors k = factors(style);
  return std::max<std::int64_t>(1, natural_height(style.font) * k.ny / k.dy);
}

std::int64_t cap_units(int font) {
  const auto& f = stroke_font(font);
  return std::max(1, f.baseline - f.cap_top);
}

}  // namespace

// Across, the capitals span the text height exactly (the cap line on its first row, the
// baseline on its last); along, a font unit is the natural height times the factor over the
// capitals' height in units.
StrokeScale stroke_scale(const TextStyle& style) {
  const Factors k = factors(style);
  const std::int64_t units = cap_units(style.font);
  return {natural_height(style.font) * k.nx, units * k.dx, stroked_height(style) - 1, units};
}

// Charsize 0 takes the whole part of the user factors, at least 1.
BitmapScale bitmap_scale(const TextStyle& style) {
  if (style.charsize == user_char_size)
    return {std::max(1, style.multx / style.divx), std::max(1, style.multy / style.divy)};
  return {style.charsize, style.charsize};
}

std::int64_t text_units(const TextStyle& style, std::string_view text) {
  if (!stroked(style)) return std::int64_t(text.size());
  const auto& f = stroke_font(style.font);
  std::int64_t units = 0;
  for (unsigned char c : text) {
    if (c < 32 || c > 127) continue;
    const auto& g = f.glyphs[c - 32];
    units += g.right - g.left;
  }
  return units;
}

std::int64_t text_length(const TextStyle& style, std::string_view text) {
  if (!stroked(style)) return text_units(style, text) * 8 * bitmap_scale(style).fx;
  const StrokeScale s = stroke_scale(style);
  return scaled(text_units(style, text), s.nx, s.dx);
}

std::int64_t text_thickness(const TextStyle& style) {
  if (!stroked(style)) return std::int64_t{8} * bitmap_scale(style).fy;
  return stroked_height(style);
}

int text_width(const TextStyle& style, std::string_view text) {
  return clamp_extent(text_length(style, text));
}

int text_height(const TextStyle& style) { return clamp_extent(text_thickness(style)); }

const char* font_name(int font) {
  if (font == bitmap_font) return "default";
  if (font < bitmap_font || font > last_font) return "none";
  return stroke_font(font).name;
}

const char* font_source(int font) {
  if (font == bitmap_font) return "console-setup FullGreek-VGA8 and Uni2-VGA8";
  if (font < bitmap_font || font > last_font) return "none";
  return stroke_font(font).source;
}

}  // namespace wirekit::surface
