// The clipped Bresenham walk. Pixel k of a line (k = 0 at the first end, up to the major
// distance D) lies k steps along the major axis and floor((2 d k + D) / (2 D)) steps along the
// minor one, d being the minor distance: the walk of the error term err = dx + dy that the
// screen has always drawn (the same pixels, ties included). With that closed form the steps
// that fall inside the clip rectangle are found once, by division, and the walk starts there
// with its error term already in place.
#include "surface/model/line_kernel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wirekit::surface {
namespace {

// The line along its major axis (the one with the larger distance; x on a tie).
struct Walk {
  int major0, minor0;  // the first end
  int run, rise;       // distances along the major and minor axes, run >= rise >= 0
  int major_sign, minor_sign;
  int major_lo, major_hi;  // the clip rectangle along each axis, both ends included
  int minor_lo, minor_hi;
};

// Steps first..last of the walk; empty when first > last.
struct Steps {
  std::int64_t first, last;
};

// Steps c >= 0 for which start + sign * c lies within [lo, hi].
Steps steps_within(int start, int sign, int lo, int hi) {
  if (sign > 0) return {std::int64_t{lo} - start, std::int64_t{hi} - start};
  return {std::int64_t{start} - hi, std::int64_t{start} - lo};
}

// Smallest integer not below p / q, for p > 0 and q > 0.
std::int64_t ceil_div(std::int64_t p, std::int64_t q) { return (p + q - 1) / q; }

// The steps k whose pixel is inside the clip rectangle. Along the major axis that is a range of
// k directly; along the minor one, the minor step count v(k) rises with k, so the pixels whose
// v lies in [a, b] form a range too: v(k) >= a exactly when k >= (2a - 1) D / 2d, and
// v(k) <= b exactly when k < (2b + 1) D / 2d.
Steps visible_steps(const Walk& w) {
  const Steps major = steps_within(w.major0, w.major_sign, w.major_lo, w.major_hi);
  const Steps minor = steps_within(w.minor0, w.minor_sign, w.minor_lo, w.minor_hi);
  Steps k{std::max<std::int64_t>(major.first, 0), std::min<std::int64_t>(major.last, w.run)};
  if (minor.last < 0 || minor.first > w.rise) return {1, 0};
  if (w.rise == 0) return k;  // the minor coordinate never changes, and it is inside
  const std::int64_t run = w.run, rise2 = 2 * std::int64_t{w.rise};
  if (minor.first > 0) k.first = std::max(k.first, ceil_div((2 * minor.first - 1) * run, rise2));
  if (minor.last < w.rise)
    k.last = std::min(k.last, ceil_div((2 * minor.last + 1) * run, rise2) - 1);
  return k;
}

// A horizontal run: each pixel once whatever the direction, so it is drawn left to right.
void row_run(std::uint8_t* row, int from, int to, std::uint8_t colour, LineOp op) {
  if (from > to) std::swap(from, to);
  std::uint8_t* p = row + from;
  const std::size_t n = static_cast<std::size_t>(to - from) + 1;
  if (op == LineOp::copy) {
    std::memset(p, colour, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(p[i] ^ colour);
  }
}

// Where the walk starts and how far it goes: `count` pixels from (x, y), whose error term is
// `error`.
struct Start {
  int x, y;
  std::int64_t count;
  int error;
};

void draw_walk(const PixelBuffer& t, const Walk& w, bool x_major, const Start& s,
               std::uint8_t colour, LineOp op) {
  std::uint8_t* row = t.pixels + std::ptrdiff_t{s.y} * t.stride;
  if (w.rise == 0 && x_major) {
    row_run(row, s.x, s.x + w.major_sign * static_cast<int>(s.count - 1), colour, op);
    return;
  }
  const std::ptrdiff_t ystep = t.stride * (x_major ? w.minor_sign : w.major_sign);
  const std::ptrdiff_t major_step = x_major ? w.major_sign : ystep;
  const std::ptrdiff_t minor_step = x_major ? ystep : w.minor_sign;
  if (op == LineOp::copy) {
    line_detail::walk<LineOp::copy>(row, s.x, major_step, minor_step, s.count, s.error, 2 * w.rise,
                                    2 * w.run, colour);
  } else {
    line_detail::walk<LineOp::exclusive_or>(row, s.x, major_step, minor_step, s.count, s.error,
                                            2 * w.rise, 2 * w.run, colour);
  }
}

// The entry pixel of a line that crosses the clip rectangle's edge, with its error term: the
// remainder of 2 d k + D over 2 D, less 2 D. Count 0 when no pixel is inside. The last step is
// left out when `skip_end`.
Start clipped_start(const Walk& w, bool x_major, bool skip_end) {
  Steps k = visible_steps(w);
  if (skip_end) k.last = std::min<std::int64_t>(k.last, std::int64_t{w.run} - 1);
  if (k.first > k.last) return {0, 0, 0, 0};
  const std::int64_t run2 = 2 * std::int64_t{w.run};
  const std::int64_t n = 2 * std::int64_t{w.rise} * k.first + w.run;
  const std::int64_t major = w.major0 + w.major_sign * k.first;
  const std::int64_t minor = w.minor0 + w.minor_sign * (run2 == 0 ? 0 : n / run2);
  const int error = static_cast<int>((run2 == 0 ? 0 : n % run2) - run2);
  const auto x = static_cast<int>(x_major ? major : minor);
  const auto y = static_cast<int>(x_major ? minor : major);
  return {x, y, k.last - k.first + 1, error};
}

bool beyond_limit(int v) { return v < -line_coordinate_limit || v > line_coordinate_limit; }

}  // namespace

std::size_t line_detail::draw_clipped(const PixelBuffer& target, ClipRect clip, int x0, int y0,
                                      int x1, int y1, std::uint8_t colour, LineOp op,
                                      bool skip_end, std::size_t* drawn) {
  if (drawn != nullptr) *drawn = 0;
  clip = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target.width - 1),
          std::min(clip.bottom, target.height - 1)};

  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  if (beyond_limit(x0) || beyond_limit(y0) || beyond_limit(x1) || beyond_limit(y1)) return 0;
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const std::size_t visited = static_cast<std::size_t>(std::max(dx, dy)) + (skip_end ? 0 : 1);
  if (target.pixels == nullptr || clip.left > clip.right || clip.top > clip.bottom) return visited;
  const bool x_major = dx >= dy;
  const Walk w = x_major
                     ? Walk{x0, y0, dx, dy, sx, sy, clip.left, clip.right, clip.top, clip.bottom}
                     : Walk{y0, x0, dy, dx, sy, sx, clip.top, clip.bottom, clip.left, clip.right};
  const Start s = clipped_start(w, x_major, skip_end);
  if (s.count <= 0) return visited;
  draw_walk(target, w, x_major, s, colour, op);
  if (drawn != nullptr) *drawn = static_cast<std::size_t>(s.count);
  return visited;
}

}  // namespace wirekit::surface
