// Lines of the screen model: solid lines through the clipped line kernel, line styles and
// thickness, the current position, rectangles and polylines.
#include <cstdlib>

#include "surface/model/line_kernel.h"
#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

int as16(int v) { return static_cast<std::int16_t>(v); }

// Pixel masks of the predefined line styles, bit 15 first along the line.
constexpr std::uint16_t style_masks[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

}  // namespace

// Inlined into its callers: for short lines the call would cost as much as the pixels.
[[gnu::always_inline]] inline std::size_t Screen::solid_line(int x0, int y0, int x1, int y1,
                                                             const Box& clip, bool skip_end) {
  const PixelBuffer page{row(0), page_width(), page_height(), page_width()};
  const std::size_t visited =
      draw_line(page, {clip.left, clip.top, clip.right, clip.bottom}, x0, y0, x1, y1, color_,
                xor_mode_ ? LineOp::exclusive_or : LineOp::copy, skip_end);
  ++generation_;
  return visited;
}

// The same walk as solid_line, with the style's mask deciding which pixels are drawn.
std::size_t Screen::pattern_walk(int x0, int y0, int x1, int y1, bool skip_end,
                                 const Box& clip) {
  const std::uint16_t mask = line_.style == 4 ? line_.pattern : style_masks[line_.style];
  int x = x0, y = y0;
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  std::size_t visited = 0;
  for (unsigned i = 0;; ++i) {
    const bool end = x == x1 && y == y1;
    if (end && skip_end) break;
    if (((mask >> (15 - (i & 15))) & 1u) != 0) plot(x, y, clip, true);
    ++visited;
    if (end) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  ++generation_;
  return visited;
}

// Out of line, so that Screen::line's path for solid thin lines stays short.
[[gnu::noinline]] std::size_t Screen::styled_line(int x0, int y0, int x1, int y1,
                                                  bool skip_end) {
  const Box clip = clip_box();
  if (line_.thickness == 1) {
    if (line_.style == 0) return solid_line(x0, y0, x1, y1, clip, skip_end);
    return pattern_walk(x0, y0, x1, y1, skip_end, clip);
  }
  // Thick: three parallel lines, side by side across the line's minor axis, so that no pixel
  // is visited twice and exclusive-or still undoes itself.
  const bool across_y = std::abs(x1 - x0) >= std::abs(y1 - y0);
  std::size_t visited = 0;
  for (int k = -1; k <= 1; ++k) {
    const int ox = across_y ? 0 : k, oy = across_y ? k : 0;
    visited += pattern_walk(x0 + ox, y0 + oy, x1 + ox, y1 + oy, skip_end, clip);
  }
  return visited;
}

// Out of line, so that the inline line() keeps nothing but the coordinates in registers.
[[gnu::noinline]] std::size_t Screen::line_outside(int x0, int y0, int x1, int y1) {
  const int ox = viewport_.left, oy = viewport_.top;
  x0 = ox + as16(x0);
  y0 = oy + as16(y0);
  x1 = ox + as16(x1);
  y1 = oy + as16(y1);
  if (line_path_ == LinePath::styled) return styled_line(x0, y0, x1, y1, false);
  drawn_ = true;
  const PixelBuffer page{row(0), page_width(), page_height(), page_width()};
  return draw_line_within(page, clip_rect_, x0, y0, x1, y1, color_, LineOp(line_path_));
}

std::size_t Screen::line_to(int x, int y) {
  const std::size_t n = line(cp_x_, cp_y_, x, y);
  set_position(x, y);
  return n;
}

std::size_t Screen::line_rel(int dx, int dy) {
  return line_to(cp_x_ + as16(dx), cp_y_ + as16(dy));
}

Outcome Screen::set_line_style(int style, unsigned pattern, int thickness) {
  if (style < 0 || style > 4 || (thickness != 1 && thickness != 3)) return Outcome::bad_argument;
  line_.style = style;
  if (style == 4) line_.pattern = static_cast<std::uint16_t>(pattern & 0xFFFF);
  line_.thickness = thickness;
  refresh_paths();
  return Outcome::ok;
}

std::size_t Screen::rectangle(int left, int top, int right, int bottom) {
  const int l = viewport_.left + as16(left), t = viewport_.top + as16(top);
  const int r = viewport_.left + as16(right), b = viewport_.top + as16(bottom);
  return styled_line(l, t, r, t, true) + styled_line(r, t, r, b, true) +
         styled_line(r, b, l, b, true) + styled_line(l, b, l, t, true);
}

std::size_t Screen::draw_poly(std::span<const int> points) {
  const std::size_t n = points.size() / 2;
  if (n < 2) return 0;
  const bool closed = points[0] == points[2 * n - 2] && points[1] == points[2 * n - 1];
  const int ox = viewport_.left, oy = viewport_.top;
  std::size_t visited = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    visited += styled_line(ox + as16(points[2 * i]), oy + as16(points[2 * i + 1]),
                           ox + as16(points[2 * i + 2]), oy + as16(points[2 * i + 3]), closed);
  }
  return visited;
}

}  // namespace wirekit::surface
