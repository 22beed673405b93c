// The screen model's core: modes and pages, power-on state and defaults, colours, the viewport
// and current position, single pixels, the palette registers, the DAC and the colour resolve.
#include "surface/model/screen.h"

#include <algorithm>
#include <cstdlib>

#include "surface/model/resolve.h"

namespace wirekit::surface {
namespace {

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

int as16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void Screen::reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  active_ = visual_ = 0;
  for (int hw = 0; hw < 64; ++hw) dac_[static_cast<std::size_t>(hw)] = ega_colour(hw);
  defaults();
}

Outcome Screen::set_mode(PageLayout layout, int xasp, int yasp) {
  if (layout.width < 1 || layout.height < 1 || layout.pages < 1 || layout.width > width ||
      layout.height > height || xasp < 1 || yasp < 1 ||
      std::size_t(layout.width) * std::size_t(layout.height) * std::size_t(layout.pages) >
          page_memory)
    return Outcome::bad_argument;
  layout_ = layout;
  mode_xasp_ = xasp;
  mode_yasp_ = yasp;
  reset();
  return Outcome::ok;
}

Outcome Screen::set_active_page(int page) {
  if (page < 0 || page >= layout_.pages) return Outcome::bad_argument;
  active_ = page;
  refresh_paths();
  return Outcome::ok;
}

Outcome Screen::set_visual_page(int page) {
  if (page < 0 || page >= layout_.pages) return Outcome::bad_argument;
  if (page != visual_) ++generation_;
  visual_ = page;
  return Outcome::ok;
}

void Screen::show_text(bool text) {
  if (text != text_shown_) ++generation_;
  text_shown_ = text;
}

void Screen::set_blink(BlinkPhase phase) {
  if (phase == blink_) return;
  blink_ = phase;
  if (text_shown_ && text_blinks(text_)) ++generation_;
}

std::span<const std::uint8_t> Screen::shown_pixels(BlinkPhase phase) const {
  if (!text_shown_) return page_span(visual_);
  const TextMode& mode = text_.mode();
  const std::size_t size = std::size_t(text_width(mode)) * std::size_t(text_height(mode));
  if (text_drawn_generation_ != text_.generation() || text_drawn_mode_.number != mode.number ||
      text_drawn_phase_ != phase || text_pixels_.size() != size) {
    text_pixels_.resize(size);
    render_text(text_, phase, text_pixels_);
    text_drawn_generation_ = text_.generation();
    text_drawn_mode_ = mode;
    text_drawn_phase_ = phase;
  }
  return text_pixels_;
}

Rgb8 Screen::shown(int x, int y) const {
  if (x < 0 || y < 0 || x >= shown_width() || y >= shown_height()) return shown_colour(0);
  return shown_colour(shown_pixels()[std::size_t(y) * std::size_t(shown_width()) + std::size_t(x)]);
}

void Screen::defaults() {
  registers_ = default_registers;
  background_ = 0;
  color_ = 15;
  xor_mode_ = false;
  viewport_ = {0, 0, page_width() - 1, page_height() - 1, true};
  cp_x_ = cp_y_ = 0;
  line_ = {0, 0xFFFF, 1};
  user_pattern_.fill(0xFF);
  set_fill_style(1, 15);
  xasp_ = mode_xasp_;
  yasp_ = mode_yasp_;
  arc_ = {};
  ++generation_;
  refresh_paths();
}

void Screen::set_write_mode(int mode) {
  if (mode == 0 || mode == 1) xor_mode_ = (mode == 1);
  refresh_paths();
}

void Screen::set_background(int color) {
  background_ = static_cast<std::uint8_t>(color & 15);
  registers_[0] = default_registers[background_];
  ++generation_;
}

Outcome Screen::set_viewport(int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right >= page_width() || bottom >= page_height() || left > right ||
      top > bottom)
    return Outcome::bad_argument;
  viewport_ = {left, top, right, bottom, clip};
  cp_x_ = cp_y_ = 0;
  refresh_paths();
  return Outcome::ok;
}

void Screen::set_position(int x, int y) {
  cp_x_ = as16(x);
  cp_y_ = as16(y);
}

void Screen::refresh_paths() {
  static_assert(LineOp(LinePath::copy) == LineOp::copy &&
                LineOp(LinePath::exclusive_or) == LineOp::exclusive_or);
  const Box c = viewport_.clip ? Box{viewport_.left, viewport_.top, viewport_.right,
                                     viewport_.bottom}
                               : page_box();
  const int ox = viewport_.left, oy = viewport_.top;
  clip_rect_ = {c.left, c.top, c.right, c.bottom};
  view_clip_ = {c.left - ox, c.top - oy, c.right - ox, c.bottom - oy};
  pixel_clip_ = PixelBox::of(view_clip_);
  pixel_page_ = PixelBox::of({-ox, -oy, page_width() - 1 - ox, page_height() - 1 - oy});
  stride_ = page_width();
  view_base_ = pixels_.data() + std::ptrdiff_t(std::size_t(active_) * page_size()) +
               std::ptrdiff_t{oy} * stride_ + ox;
  if (line_.style != 0 || line_.thickness != 1)
    line_path_ = LinePath::styled;
  else
    line_path_ = xor_mode_ ? LinePath::exclusive_or : LinePath::copy;
}

// Positions beyond 16 bits wrap, and may land inside after all.
void Screen::put_pixel_outside(int x, int y, int color) {
  const int ax = viewport_.left + as16(x), ay = viewport_.top + as16(y);
  if (!clip_box().contains(ax, ay)) return;
  row(ay)[ax] = static_cast<std::uint8_t>(color & 15);
  drawn_ = true;
}

std::uint8_t Screen::get_pixel_outside(int x, int y) const {
  return pixel(viewport_.left + as16(x), viewport_.top + as16(y));
}

std::uint8_t Screen::pixel(int x, int y) const {
  if (!page_box().contains(x, y)) return 0;
  return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(page_width()) +
                  static_cast<std::size_t>(x)];
}

void Screen::clear() {
  std::fill_n(row(0), page_size(), 0);
  cp_x_ = cp_y_ = 0;
  ++generation_;
}

std::size_t Screen::clear_viewport() {
  const Viewport& v = viewport_;
  for (int y = v.top; y <= v.bottom; ++y) std::fill(row(y) + v.left, row(y) + v.right + 1, 0);
  cp_x_ = cp_y_ = 0;
  ++generation_;
  return std::size_t(v.right - v.left + 1) * std::size_t(v.bottom - v.top + 1);
}

int Screen::palette_register(int index) const {
  if (index < 0 || index > 15) return 0;
  return registers_[static_cast<std::size_t>(index)];
}

Outcome Screen::set_palette_register(int index, int hardware_colour) {
  if (index < 0 || index > 15 || hardware_colour < 0 || hardware_colour > 63)
    return Outcome::bad_argument;
  registers_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(hardware_colour);
  ++generation_;
  return Outcome::ok;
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
  if (text_shown_) {
    const auto c = text_colours(text_.mode())[static_cast<std::size_t>(index & 15)];
    return {c[0], c[1], c[2]};
  }
  const auto& d = dac_[registers_[static_cast<std::size_t>(index & 15)]];
  return {widen(d[0]), widen(d[1]), widen(d[2])};
}

Colours3 Screen::shown_colours() const {
  if (text_shown_) return text_colours(text_.mode());
  Colours3 colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb8 c = shown_colour(static_cast<int>(i));
    colours[i] = {c.r, c.g, c.b};
  }
  return colours;
}

void Screen::resolve(std::span<std::uint8_t> out, BlinkPhase phase) const {
  if (out.size() < frame_bytes()) return;
  resolve3(shown_pixels(phase), shown_colours(), out);
}

void Screen::resolve_rgba(std::span<std::uint8_t> out) const {
  if (out.size() < frame_bytes() / 3 * 4) return;
  const Colours3 rgb = shown_colours();
  Colours4 colours{};
  for (std::size_t i = 0; i < 16; ++i) colours[i] = {rgb[i][0], rgb[i][1], rgb[i][2], 255};
  resolve4(shown_pixels(), colours, out);
}

}  // namespace wirekit::surface
