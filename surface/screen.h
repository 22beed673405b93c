// The 640x480 16-colour VGA model: pixels of palette indices, 16 palette registers, the 64-entry
// DAC, and the drawing primitives. It knows nothing of windows, terminals or files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace wirekit::surface {

struct Rgb8 {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

class Screen {
 public:
  static constexpr int width = 640;
  static constexpr int height = 480;
  static constexpr std::size_t rgb_bytes = std::size_t{width} * height * 3;

  Screen() { reset(); }

  // Power-on state: black pixels, default registers and DAC, colour 15, copy mode, solid fill 15.
  void reset();

  // 0 copies, 1 exclusive-or; any other mode is ignored (the previous one stays).
  void set_write_mode(int mode);
  int write_mode() const { return xor_mode_ ? 1 : 0; }
  // Colours are taken modulo 16, as the 4-bit planes keep only the low bits.
  void set_color(int color) { color_ = static_cast<std::uint8_t>(color & 15); }
  int color() const { return color_; }

  // Both end pixels included, every pixel visited once; off-screen pixels skipped. Coordinates
  // are taken as 16-bit values. Returns the number of pixels visited, for pacing.
  std::size_t line(int x0, int y0, int x1, int y1);
  // Always a plain store, whatever the write mode.
  void put_pixel(int x, int y, int color);
  // Pattern 0 fills with colour 0 (the background); every other pattern fills solid.
  void set_fill_style(int pattern, int color);
  // Both corners included; corners in any order; clipped to the screen. Returns pixels filled.
  std::size_t bar(int left, int top, int right, int bottom);
  void clear();

  // Pixel index at (x, y); 0 outside the screen.
  std::uint8_t pixel(int x, int y) const;
  std::span<const std::uint8_t> pixels() const { return pixels_; }

  // Palette register i (0-15) holds a hardware colour 0-63; out-of-range calls are ignored.
  int palette_register(int index) const;
  void set_palette_register(int index, int hardware_colour);
  // DAC entries are 6-bit levels. set_rgb keeps the top six bits of each value's low byte.
  std::array<std::uint8_t, 3> dac(int hardware_colour) const;
  void set_rgb(int hardware_colour, int red, int green, int blue);

  // The 8-bit colour that palette index `index` shows now.
  Rgb8 shown_colour(int index) const;
  // The colour pixel (x, y) shows now.
  Rgb8 shown(int x, int y) const { return shown_colour(pixel(x, y)); }
  // Writes the whole frame as shown, 8-bit RGB, row by row; `out` holds rgb_bytes bytes.
  void resolve(std::span<std::uint8_t> out) const;
  // Counts every change that alters what the screen shows, so presenters can skip idle frames.
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<std::uint8_t, std::size_t{width} * height> pixels_{};
  std::array<std::uint8_t, 16> registers_{};
  std::array<std::array<std::uint8_t, 3>, 64> dac_{};
  std::uint8_t color_ = 15;
  std::uint8_t fill_color_ = 15;
  bool fill_solid_ = true;
  bool xor_mode_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace wirekit::surface
