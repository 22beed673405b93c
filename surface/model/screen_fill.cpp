// Fills of the screen model: the twelve predefined 8x8 patterns and the user's, bars, 3D bars,
// filled polygons and the flood fill. Patterns are aligned to the page: pixel (x, y) takes bit
// 7 - (x mod 8) of row y mod 8. Fills store their pixels whatever the write mode.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

int as16(int v) { return static_cast<std::int16_t>(v); }

using Rows = std::array<std::uint8_t, 8>;
constexpr std::array<Rows, 12> predefined = {{
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty: the background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // lines ---
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // light slashes ///
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},          // thick slashes ///
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},          // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // light hatch
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},          // heavy cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // interleaving lines
    {0x80, 0, 0, 0, 0x08, 0, 0, 0},                            // widely spaced dots
    {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0},                      // closely spaced dots
}};

}  // namespace

Outcome Screen::set_fill_style(int pattern, int color) {
  if (pattern < 0 || pattern > 12) return Outcome::bad_argument;
  fill_id_ = pattern;
  fill_color_ = static_cast<std::uint8_t>(color & 15);
  fill_rows_ = pattern == 12 ? user_pattern_ : predefined[std::size_t(pattern)];
  return Outcome::ok;
}

void Screen::set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int color) {
  user_pattern_ = rows;
  set_fill_style(12, color);
}

std::size_t Screen::fill_span(int y, int x0, int x1) {
  const Box clip = clip_box();
  if (y < clip.top || y > clip.bottom) return 0;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 > x1) return 0;
  std::uint8_t* r = row(y);
  const std::uint8_t bits = fill_rows_[static_cast<std::size_t>(y & 7)];
  if (bits == 0 || bits == 0xFF) {
    std::fill(r + x0, r + x1 + 1, bits == 0 ? std::uint8_t{0} : fill_color_);
  } else {
    for (int x = x0; x <= x1; ++x) r[x] = fill_at(x, y);
  }
  return std::size_t(x1 - x0 + 1);
}

std::size_t Screen::bar(int left, int top, int right, int bottom) {
  int l = viewport_.left + as16(left), r = viewport_.left + as16(right);
  int t = viewport_.top + as16(top), b = viewport_.top + as16(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const Box clip = clip_box();
  std::size_t filled = 0;
  for (int y = std::max(t, clip.top); y <= std::min(b, clip.bottom); ++y)
    filled += fill_span(y, l, r);
  ++generation_;
  return filled;
}

// The front face is a bar outlined in the line style; the side and top recede up and to the
// right by `depth` across and three quarters of it up.
std::size_t Screen::bar3d(int left, int top, int right, int bottom, int depth, bool top_face) {
  int l = as16(left), r = as16(right), t = as16(top), b = as16(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const int dx = as16(depth), dy = dx * 3 / 4;
  std::size_t visited = bar(l, t, r, b) / 8 + rectangle(l, t, r, b);
  if (dx == 0) return visited;
  const int pts_side[] = {r, b, r + dx, b - dy, r + dx, t - dy};
  visited += draw_poly(pts_side);
  if (top_face) {
    const int pts_top[] = {r + dx, t - dy, l + dx, t - dy, l, t};
    visited += draw_poly(pts_top) + line(r, t, r + dx, t - dy);
  }
  return visited;
}

// Even-odd fill of the rows the polygon crosses (each edge counted on the rows from its upper
// end to just above its lower end), then the closed outline in the line style.
std::size_t Screen::fill_poly(std::span<const int> points) {
  const std::size_t n = points.size() / 2;
  if (n < 2) return 0;
  std::vector<int> px(n), py(n);
  int lo = 32767, hi = -32768;
  for (std::size_t i = 0; i < n; ++i) {
    px[i] = viewport_.left + as16(points[2 * i]);
    py[i] = viewport_.top + as16(points[2 * i + 1]);
    lo = std::min(lo, py[i]);
    hi = std::max(hi, py[i]);
  }
  const Box clip = clip_box();
  std::vector<double> cross;
  std::size_t filled = 0;
  for (int y = std::max(lo, clip.top); y <= std::min(hi, clip.bottom); ++y) {
    cross.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const int ya = py[i], yb = py[j];
      if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
      cross.push_back(px[i] + double(y - ya) * (px[j] - px[i]) / (yb - ya));
    }
    std::sort(cross.begin(), cross.end());
    for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
      const double from = std::max(std::ceil(cross[k]), double(clip.left) - 1);
      const double to = std::min(std::floor(cross[k + 1]), double(clip.right) + 1);
      if (from <= to) filled += fill_span(y, static_cast<int>(from), static_cast<int>(to));
    }
  }
  ++generation_;
  std::vector<int> closed(points.begin(), points.begin() + std::ptrdiff_t(2 * n));
  closed.push_back(points[0]);
  closed.push_back(points[1]);
  return filled / 8 + draw_poly(closed);
}

// Span by span with an explicit stack of seeds: each seed is a pixel whose row is scanned left
// and right; the rows above and below get one seed per run of candidates. A pixel is filled at
// most once (the visited map), so a fill colour equal to the border or to what is already
// there still ends.
Outcome Screen::flood_fill(int x, int y, int border, std::size_t* pixels) {
  *pixels = 0;
  const Box clip = clip_box();
  const int sx = viewport_.left + as16(x), sy = viewport_.top + as16(y);
  const auto edge = static_cast<std::uint8_t>(border & 15);
  if (!clip.contains(sx, sy) || pixel(sx, sy) == edge) return Outcome::ok;
  const int w = clip.right - clip.left + 1, h = clip.bottom - clip.top + 1;
  std::vector<std::uint8_t> seen;
  std::vector<std::pair<int, int>> seeds;
  try {
    seen.assign(std::size_t(w) * std::size_t(h), 0);
    seeds.reserve(1024);
  } catch (const std::bad_alloc&) {
    return Outcome::no_memory;
  }
  // Candidates: not the border and not yet filled. Rows are read directly, clip-relative.
  auto seen_row = [&](int ay) { return &seen[std::size_t(ay - clip.top) * std::size_t(w)]; };
  auto open = [&](const std::uint8_t* pix, const std::uint8_t* done, int ax) {
    return pix[ax] != edge && done[ax - clip.left] == 0;
  };
  seeds.emplace_back(sx, sy);
  try {
    while (!seeds.empty()) {
      const auto [cx, cy] = seeds.back();
      seeds.pop_back();
      std::uint8_t* pix = row(cy);
      std::uint8_t* done = seen_row(cy);
      if (!open(pix, done, cx)) continue;
      int l = cx, r = cx;
      while (l > clip.left && open(pix, done, l - 1)) --l;
      while (r < clip.right && open(pix, done, r + 1)) ++r;
      std::fill(done + (l - clip.left), done + (r - clip.left) + 1, std::uint8_t{1});
      for (int ax = l; ax <= r; ++ax) pix[ax] = fill_at(ax, cy);
      *pixels += std::size_t(r - l + 1);
      for (const int ny : {cy - 1, cy + 1}) {
        if (ny < clip.top || ny > clip.bottom) continue;
        const std::uint8_t* npix = row(ny);
        const std::uint8_t* ndone = seen_row(ny);
        bool in_run = false;
        for (int ax = l; ax <= r; ++ax) {
          const bool o = open(npix, ndone, ax);
          if (o && !in_run) seeds.emplace_back(ax, ny);
          in_run = o;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ++generation_;
    return Outcome::no_memory;
  }
  ++generation_;
  return Outcome::ok;
}

}  // namespace wirekit::surface
