// The line walk over a bare byte-per-pixel buffer: the line is clipped to a rectangle once, then
// drawn by an inner loop that tests nothing per pixel. The screen model draws its lines with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wirekit::surface {

// A buffer of one byte per pixel, row after row, `stride` bytes from one row to the next.
struct PixelBuffer {
  std::uint8_t* pixels;
  int width, height;
  std::ptrdiff_t stride;
};

// Both corners included. The part outside the buffer is ignored; right < left draws nothing.
struct ClipRect {
  int left, top, right, bottom;
};

enum class LineOp : std::uint8_t { copy, exclusive_or };

// Coordinates beyond this magnitude draw nothing: the walk's arithmetic stays exact below it.
inline constexpr int line_coordinate_limit = 1 << 24;

namespace line_detail {

// `count` pixels from offset `at`: a major step each time, and a minor step whenever the error
// term reaches zero (it stays within [-2 run, 2 rise)). The offset moves on after the last
// pixel too, harmlessly: it is only an integer. Counting down keeps a register free.
template <LineOp op>
void walk(std::uint8_t* px, std::ptrdiff_t at, std::ptrdiff_t major_step, std::ptrdiff_t minor_step,
          std::int64_t count, int error, int rise2, int run2, std::uint8_t colour) {
  if (count <= 0) return;
  for (;;) {
    if constexpr (op == LineOp::copy) {
      px[at] = colour;
    } else {
      px[at] = static_cast<std::uint8_t>(px[at] ^ colour);
    }
    if (--count == 0) return;
    at += major_step;
    error += rise2;
    if (error >= 0) {
      error -= run2;
      at += minor_step;
    }
  }
}

// A line with an end outside the clip rectangle (or the buffer). `drawn`, when given, receives
// the number of pixels drawn.
std::size_t draw_clipped(const PixelBuffer& target, ClipRect clip, int x0, int y0, int x1, int y1,
                         std::uint8_t colour, LineOp op, bool skip_end, std::size_t* drawn);

}  // namespace line_detail

// Whether (x, y) lies within `clip`.
inline bool contains(ClipRect clip, int x, int y) {
  return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
}

// Whether (x, y) lies within `clip`, which must not be empty: one unsigned comparison per
// coordinate.
inline bool holds(ClipRect clip, int x, int y) {
  return unsigned(x) - unsigned(clip.left) <= unsigned(clip.right) - unsigned(clip.left) &&
         unsigned(y) - unsigned(clip.top) <= unsigned(clip.bottom) - unsigned(clip.top);
}

// Whether both (x0, y0) and (x1, y1) lie within `clip`, which must not be empty: one unsigned
// comparison per coordinate.
inline bool holds_both(ClipRect clip, int x0, int y0, int x1, int y1) {
  const unsigned left = unsigned(clip.left), top = unsigned(clip.top);
  const unsigned width = unsigned(clip.right) - left, height = unsigned(clip.bottom) - top;
  return unsigned(x0) - left <= width && unsigned(x1) - left <= width &&
         unsigned(y0) - top <= height && unsigned(y1) - top <= height;
}

// The whole line from (x0, y0) to (x1, y1), counted from `pixels`, both ends within the buffer
// (so that all of it is, as it lies within the box of its ends): it runs from its first end,
// whose error term is D - 2 D. The end pixel is left out when `skip_end`, so that the corners
// of a closed figure are visited once. Returns its pixel count.
inline std::size_t draw_unclipped(std::uint8_t* pixels, std::ptrdiff_t stride, int x0, int y0,
                                  int x1, int y1, std::uint8_t colour, LineOp op,
                                  bool skip_end = false) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const std::ptrdiff_t xstep = x0 < x1 ? 1 : -1, ystep = y0 < y1 ? stride : -stride;
  std::uint8_t* row = pixels + std::ptrdiff_t{y0} * stride;
  const bool x_major = dx >= dy;
  const int run = x_major ? dx : dy, rise = x_major ? dy : dx;
  const std::ptrdiff_t major_step = x_major ? xstep : ystep, minor_step = x_major ? ystep : xstep;
  const int count = skip_end ? run : run + 1;
  if (op == LineOp::copy) {
    line_detail::walk<LineOp::copy>(row, x0, major_step, minor_step, count, -run, 2 * rise,
                                    2 * run, colour);
  } else {
    line_detail::walk<LineOp::exclusive_or>(row, x0, major_step, minor_step, count, -run,
                                            2 * rise, 2 * run, colour);
  }
  return static_cast<std::size_t>(count);
}

// The Bresenham line from (x0, y0) to (x1, y1): both ends included, every pixel once, in the
// order of a walk from the first end; pixels outside `clip` are skipped. Returns the number of
// pixels of the whole line, on and off the clip rectangle: max(|x1 - x0|, |y1 - y0|) + 1, or
// one less with `skip_end` (the end pixel left out); `drawn`, when given, receives the number
// of those inside the clip rectangle. `clip` must lie within the buffer (see within); draw_line
// below takes any rectangle.
inline std::size_t draw_line_within(const PixelBuffer& target, ClipRect clip, int x0, int y0,
                                    int x1, int y1, std::uint8_t colour, LineOp op,
                                    bool skip_end = false, std::size_t* drawn = nullptr) {
  if (contains(clip, x0, y0) && contains(clip, x1, y1) && target.pixels != nullptr) {
    const std::size_t n =
        draw_unclipped(target.pixels, target.stride, x0, y0, x1, y1, colour, op, skip_end);
    if (drawn != nullptr) *drawn = n;
    return n;
  }
  return line_detail::draw_clipped(target, clip, x0, y0, x1, y1, colour, op, skip_end, drawn);
}

// The part of `clip` within the buffer.
inline ClipRect within(const PixelBuffer& target, ClipRect clip) {
  return {clip.left < 0 ? 0 : clip.left, clip.top < 0 ? 0 : clip.top,
          clip.right < target.width ? clip.right : target.width - 1,
          clip.bottom < target.height ? clip.bottom : target.height - 1};
}

inline std::size_t draw_line(const PixelBuffer& target, ClipRect clip, int x0, int y0, int x1,
                             int y1, std::uint8_t colour, LineOp op, bool skip_end = false,
                             std::size_t* drawn = nullptr) {
  return draw_line_within(target, within(target, clip), x0, y0, x1, y1, colour, op, skip_end,
                          drawn);
}

}  // namespace wirekit::surface
