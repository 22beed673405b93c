// The VGA screen model: Bresenham lines, bars, the palette registers and the DAC.
#include "surface/screen.h"

#include <algorithm>
#include <cstdlib>

namespace wirekit::surface {
namespace {

constexpr std::array<std::uint8_t, 16> default_registers = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

// EGA colour set: hardware colour bits rgbRGB (bit 5 to bit 0); each channel is 42 for its
// primary bit plus 21 for its secondary bit.
std::array<std::uint8_t, 3> ega_colour(int hw) {
  auto level = [hw](int primary, int secondary) {
    return static_cast<std::uint8_t>(42 * ((hw >> primary) & 1) + 21 * ((hw >> secondary) & 1));
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// A 6-bit DAC level as an 8-bit intensity, the top bits repeated into the low ones.
std::uint8_t widen(std::uint8_t level) {
  return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}

// Offset of an on-screen pixel in the row-by-row pixel array.
std::size_t offset(int x, int y) {
  return static_cast<std::size_t>(y) * Screen::width + static_cast<std::size_t>(x);
}

bool on_screen(int x, int y) {
  return x >= 0 && x < Screen::width && y >= 0 && y < Screen::height;
}

int clamp_x(int x) { return std::clamp(x, 0, Screen::width - 1); }
int clamp_y(int y) { return std::clamp(y, 0, Screen::height - 1); }

}  // namespace

void Screen::reset() {
  pixels_.fill(0);
  registers_ = default_registers;
  for (int hw = 0; hw < 64; ++hw) dac_[static_cast<std::size_t>(hw)] = ega_colour(hw);
  color_ = 15;
  fill_color_ = 15;
  fill_solid_ = true;
  xor_mode_ = false;
  ++generation_;
}

void Screen::set_write_mode(int mode) {
  if (mode == 0 || mode == 1) xor_mode_ = (mode == 1);
}

std::size_t Screen::line(int x0, int y0, int x1, int y1) {
  // 16-bit coordinates keep every loop below 65,536 steps and every sum inside int.
  int x = static_cast<std::int16_t>(x0), y = static_cast<std::int16_t>(y0);
  const int xe = static_cast<std::int16_t>(x1), ye = static_cast<std::int16_t>(y1);
  // A line lies within the box of its ends: with both ends on the screen no pixel needs a test.
  const bool inside = on_screen(x, y) && on_screen(xe, ye);
  const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
  const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
  const std::uint8_t c = color_;
  int err = dx + dy;
  std::size_t visited = 0;
  for (;;) {
    if (inside || on_screen(x, y)) {
      auto& p = pixels_[offset(x, y)];
      p = xor_mode_ ? static_cast<std::uint8_t>(p ^ c) : c;
    }
    ++visited;
    if (x == xe && y == ye) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  ++generation_;
  return visited;
}

void Screen::put_pixel(int x, int y, int color) {
  x = static_cast<std::int16_t>(x);
  y = static_cast<std::int16_t>(y);
  if (!on_screen(x, y)) return;
  pixels_[offset(x, y)] =
      static_cast<std::uint8_t>(color & 15);
  ++generation_;
}

void Screen::set_fill_style(int pattern, int color) {
  fill_solid_ = pattern != 0;
  fill_color_ = static_cast<std::uint8_t>(color & 15);
}

std::size_t Screen::bar(int left, int top, int right, int bottom) {
  left = static_cast<std::int16_t>(left);
  right = static_cast<std::int16_t>(right);
  top = static_cast<std::int16_t>(top);
  bottom = static_cast<std::int16_t>(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right < 0 || left >= width || bottom < 0 || top >= height) return 0;
  const int x0 = clamp_x(left), x1 = clamp_x(right), y0 = clamp_y(top), y1 = clamp_y(bottom);
  const std::uint8_t c = fill_solid_ ? fill_color_ : 0;
  for (int y = y0; y <= y1; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width;
    std::fill(row + x0, row + x1 + 1, c);
  }
  ++generation_;
  return static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
}

void Screen::clear() {
  pixels_.fill(0);
  ++generation_;
}

std::uint8_t Screen::pixel(int x, int y) const {
  if (!on_screen(x, y)) return 0;
  return pixels_[offset(x, y)];
}

int Screen::palette_register(int index) const {
  if (index < 0 || index > 15) return 0;
  return registers_[static_cast<std::size_t>(index)];
}

void Screen::set_palette_register(int index, int hardware_colour) {
  if (index < 0 || index > 15 || hardware_colour < 0 || hardware_colour > 63) return;
  registers_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(hardware_colour);
  ++generation_;
}

std::array<std::uint8_t, 3> Screen::dac(int hardware_colour) const {
  if (hardware_colour < 0 || hardware_colour > 63) return {0, 0, 0};
  return dac_[static_cast<std::size_t>(hardware_colour)];
}

void Screen::set_rgb(int hardware_colour, int red, int green, int blue) {
  if (hardware_colour < 0 || hardware_colour > 63) return;
  auto level = [](int v) { return static_cast<std::uint8_t>((v & 0xFF) >> 2); };
  dac_[static_cast<std::size_t>(hardware_colour)] = {level(red), level(green), level(blue)};
  ++generation_;
}

Rgb8 Screen::shown_colour(int index) const {
  const auto& d = dac_[registers_[static_cast<std::size_t>(index & 15)]];
  return {widen(d[0]), widen(d[1]), widen(d[2])};
}

void Screen::resolve(std::span<std::uint8_t> out) const {
  if (out.size() < rgb_bytes) return;
  // 16 colours looked up once, then one table read per pixel.
  std::uint8_t lut[16][3];
  for (int i = 0; i < 16; ++i) {
    const Rgb8 c = shown_colour(i);
    lut[i][0] = c.r;
    lut[i][1] = c.g;
    lut[i][2] = c.b;
  }
  const std::uint8_t* in = pixels_.data();
  std::uint8_t* o = out.data();
  for (std::size_t i = 0; i < pixels_.size(); ++i, o += 3) {
    const std::uint8_t* c = lut[in[i] & 15];
    o[0] = c[0];
    o[1] = c[1];
    o[2] = c[2];
  }
}

}  // namespace wirekit::surface
