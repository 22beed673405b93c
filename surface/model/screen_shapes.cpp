// Curves of the screen model: circles, arcs, ellipses, filled ellipses, pie slices and sectors.
// Angles are whole degrees counter-clockwise from 3 o'clock; on an ellipse an angle is that of
// the point (xradius cos a, yradius sin a).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

constexpr double pi = 3.14159265358979323846;

int as16(int v) { return static_cast<std::int16_t>(v); }
int mod360(int a) { return ((a % 360) + 360) % 360; }

// r * sqrt(1 - (t / other)^2), rounded: the curve's extent at offset t along the other axis.
int extent(int r, int other, int t) {
  if (other == 0) return r;
  const double q = static_cast<double>(t) / other;
  return static_cast<int>(std::lround(r * std::sqrt(std::max(0.0, 1.0 - q * q))));
}

// Points (x, y), both >= 0 with y upward, of the ellipse's first quadrant; mirrored into the
// other three they make a closed 8-connected curve. A circle is built from one octant sampled
// by column, so its pixels are symmetric in all eight ways and lie exactly at the radius on the
// axes. An ellipse is sampled by every column and every row, so that no row or column of its
// extent is skipped where the curve is steep or flat.
std::vector<std::pair<int, int>> quadrant(int a, int b) {
  std::vector<std::pair<int, int>> pts;
  if (a == b) {
    // y = sqrt(r^2 - x^2) rounded, kept by integers: the largest y with (2y - 1)^2 <= 4(r^2 -
    // x^2); an odd square never equals an even one, so no case is a tie.
    const long long r2 = static_cast<long long>(a) * a;
    long long y = a;
    for (long long x = 0;; ++x) {
      const long long q = 4 * (r2 - x * x);
      while (y > 0 && (2 * y - 1) * (2 * y - 1) > q) --y;
      if (x > y) break;
      pts.emplace_back(int(x), int(y));
      pts.emplace_back(int(y), int(x));
    }
    return pts;
  }
  pts.reserve(std::size_t(a) + std::size_t(b) + 2);
  for (int x = 0; x <= a; ++x) pts.emplace_back(x, extent(b, a, x));
  for (int y = 0; y <= b; ++y) pts.emplace_back(extent(a, b, y), y);
  return pts;
}

// Start angle in 0-359 and the span counter-clockwise from it, 0-360: an end past the start
// wraps through 0, and ends a whole turn apart (0 and 360) make the full curve.
struct Sweep {
  int start, span;
  Sweep(int from, int to) : start(mod360(from)), span(mod360(mod360(to) - start)) {
    if (span == 0 && from != to) span = 360;
  }
  // Whether the point (dx, dy) (y upward) of the a-by-b ellipse lies within the sweep.
  bool holds(int dx, int dy, int a, int b) const {
    if (span == 360 || (dx == 0 && dy == 0)) return true;
    double t = std::atan2(double(dy) * a, double(dx) * b) * 180.0 / pi;
    if (t < 0) t += 360.0;
    double from_start = t - start;
    if (from_start < 0) from_start += 360.0;
    return from_start <= span + 1e-9;
  }
};

std::pair<int, int> point_at(int cx, int cy, int a, int b, int degrees) {
  const double t = degrees * pi / 180.0;
  return {cx + static_cast<int>(std::lround(a * std::cos(t))),
          cy - static_cast<int>(std::lround(b * std::sin(t)))};
}

}  // namespace

std::size_t Screen::curve_outline(int cx, int cy, int xr, int yr, int start, int span) {
  const Box clip = clip_box();
  const Sweep sweep(start, start + span);
  const int reach = line_.thickness == 3 ? 1 : 0;
  std::size_t visited = 0;
  const std::uint8_t c = color_;  // read once: stores to the pixels could otherwise alias it
  std::uint8_t* const page = row(0);
  const int stride = page_width();
  auto put = [&](int x, int y) {
    if (clip.contains(x, y)) page[static_cast<std::ptrdiff_t>(y) * stride + x] = c;
  };
  auto brush = [&](int x, int y) {
    put(x, y);
    for (int k = 1; k <= reach; ++k) {
      put(x - k, y);
      put(x + k, y);
      put(x, y - k);
      put(x, y + k);
    }
    ++visited;
  };
  for (const auto& [px, py] : quadrant(xr, yr)) {
    for (const int sx : {1, -1}) {
      for (const int sy : {1, -1}) {
        if ((px == 0 && sx < 0) || (py == 0 && sy < 0)) continue;  // the axes once
        if (sweep.holds(sx * px, sy * py, xr, yr)) brush(cx + sx * px, cy - sy * py);
      }
    }
  }
  if (span < 360) {  // the exact end pixels, so a short arc shows at least its ends
    const auto [x0, y0] = point_at(cx, cy, xr, yr, start);
    const auto [x1, y1] = point_at(cx, cy, xr, yr, start + span);
    brush(x0, y0);
    brush(x1, y1);
  }
  ++generation_;
  return visited;
}

// Every outline and wedge: records the arc's ends, fills a pie wedge first when asked, then
// draws the arc and, for a wedge, its two radii.
std::size_t Screen::curve(int x, int y, int start, int end, int xradius, int yradius,
                          bool wedge) {
  const int xr = as16(xradius), yr = as16(yradius);
  const int cx = viewport_.left + as16(x), cy = viewport_.top + as16(y);
  const Sweep sweep(start, end);
  const auto [sx, sy] = point_at(cx, cy, std::max(xr, 0), std::max(yr, 0), sweep.start);
  const auto [ex, ey] = point_at(cx, cy, std::max(xr, 0), std::max(yr, 0),
                                 sweep.start + sweep.span);
  arc_ = {as16(x), as16(y), sx - viewport_.left, sy - viewport_.top, ex - viewport_.left,
          ey - viewport_.top};
  if (xr < 0 || yr < 0) return 0;
  std::size_t visited = 0;
  if (wedge) {
    std::vector<int> reach(std::size_t(yr) + 1, -1);
    for (const auto& [px, py] : quadrant(xr, yr))
      reach[std::size_t(py)] = std::max(reach[std::size_t(py)], px);
    const Box clip = clip_box();
    for (int dy = -yr; dy <= yr; ++dy) {
      const int ay = cy - dy, w = reach[std::size_t(std::abs(dy))];
      if (ay < clip.top || ay > clip.bottom || w < 0) continue;
      const int x0 = std::max(cx - w, clip.left), x1 = std::min(cx + w, clip.right);
      for (int ax = x0; ax <= x1; ++ax) {
        if (!sweep.holds(ax - cx, dy, xr, yr)) continue;
        row(ay)[ax] = fill_at(ax, ay);
        ++visited;
      }
    }
    visited /= 8;  // fills cost an eighth, as the planes take eight pixels a byte
  }
  visited += curve_outline(cx, cy, xr, yr, sweep.start, sweep.span);
  if (wedge && sweep.span < 360)
    visited += styled_line(cx, cy, sx, sy, false) + styled_line(cx, cy, ex, ey, false);
  return visited;
}

std::size_t Screen::circle(int x, int y, int radius) {
  const int r = as16(radius);
  const long long yr = static_cast<long long>(r) * xasp_ / yasp_;
  if (yr == r && r >= 0 && line_.thickness == 1) return thin_circle(x, y, r);
  return curve(x, y, 0, 360, r, static_cast<int>(std::clamp(yr, -32768LL, 32767LL)), false);
}

// The pixels and the count of curve() for a full circle: at each x of the octant, y is the
// largest with (2y - 1)^2 <= 4 (r^2 - x^2), kept by the midpoint test (the two sides never tie,
// an odd square against an even number), and the octant's points (x, y) and (y, x) are put
// in every quadrant, those on an axis once. The arc's ends are both at 0 degrees.
std::size_t Screen::thin_circle(int x, int y, int r) {
  const int cx = viewport_.left + as16(x), cy = viewport_.top + as16(y);
  arc_ = {as16(x), as16(y), as16(x) + r, as16(y), as16(x) + r, as16(y)};
  ++generation_;
  const Box clip = clip_box();
  const std::uint8_t c = color_;  // read once: stores to the pixels could otherwise alias it
  const std::ptrdiff_t stride = page_width();
  std::uint8_t* const page = row(0);
  const bool inside = cx - r >= clip.left && cx + r <= clip.right && cy - r >= clip.top &&
                      cy + r <= clip.bottom;
  const bool outside = cx + r < clip.left || cx - r > clip.right || cy + r < clip.top ||
                       cy - r > clip.bottom;
  // The eight places of (a, b), offsets from the centre: stored straight when the whole circle
  // is inside the clip, else each tested.
  auto eight = [&](int a, int b) {
    if (inside) {
      std::uint8_t* const o = page + std::ptrdiff_t{cy} * stride + cx;
      const std::ptrdiff_t ay = a * stride, by = b * stride;
      o[by + a] = o[by - a] = o[-by + a] = o[-by - a] = c;
      o[ay + b] = o[ay - b] = o[-ay + b] = o[-ay - b] = c;
      return;
    }
    for (const auto& [dx, dy] : {std::pair{a, b}, {-a, b}, {a, -b}, {-a, -b}, {b, a}, {-b, a},
                                 {b, -a}, {-b, -a}}) {
      const int px = cx + dx, py = cy + dy;
      if (clip.contains(px, py)) page[std::ptrdiff_t{py} * stride + px] = c;
    }
  };
  std::size_t steps = 0;
  int a = 0, b = r, d = 1 - r;  // d + 1/4 is (a + 1)^2 + (b - 1/2)^2 - r^2
  for (; a <= b; ++a, ++steps) {
    if (!outside) eight(a, b);
    if (d < 0) {
      d += 2 * a + 3;
    } else {
      d += 2 * (a - b) + 5;
      --b;
    }
  }
  return r == 0 ? 2 : 8 * steps - 4;
}

std::size_t Screen::arc(int x, int y, int start, int end, int radius) {
  const int r = as16(radius);
  const long long yr = static_cast<long long>(r) * xasp_ / yasp_;
  return curve(x, y, start, end, r, static_cast<int>(std::clamp(yr, -32768LL, 32767LL)), false);
}

std::size_t Screen::ellipse(int x, int y, int start, int end, int xradius, int yradius) {
  return curve(x, y, start, end, xradius, yradius, false);
}

std::size_t Screen::pie_slice(int x, int y, int start, int end, int radius) {
  const int r = as16(radius);
  const long long yr = static_cast<long long>(r) * xasp_ / yasp_;
  return curve(x, y, start, end, r, static_cast<int>(std::clamp(yr, -32768LL, 32767LL)), true);
}

std::size_t Screen::sector(int x, int y, int start, int end, int xradius, int yradius) {
  return curve(x, y, start, end, xradius, yradius, true);
}

std::size_t Screen::fill_ellipse(int x, int y, int xradius, int yradius) {
  return curve(x, y, 0, 360, xradius, yradius, true);
}

Outcome Screen::set_aspect(int xasp, int yasp) {
  if (xasp <= 0 || yasp <= 0) return Outcome::bad_argument;
  xasp_ = xasp;
  yasp_ = yasp;
  return Outcome::ok;
}

}  // namespace wirekit::surface
