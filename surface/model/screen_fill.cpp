// Fills of the screen model: the twelve predefined 8x8 patterns and the user's, bars, 3D bars,
// filled polygons and the flood fill. Patterns are aligned to the page: pixel (x, y) takes bit
// 7 - (x mod 8) of row y mod 8. Fills store their pixels whatever the write mode.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "surface/model/bit_spread.h"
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

// floor(p / q) and the remainder that goes with it (0 <= rest < q), for q > 0.
struct Division {
  std::int64_t quotient, rest;
};
Division floor_divide(std::int64_t p, std::int64_t q) {
  Division d{p / q, p % q};
  if (d.rest < 0) {
    d.rest += q;
    --d.quotient;
  }
  return d;
}

// An edge of a filled polygon on its way down the rows, from its upper end (xa, ya) to its
// lower end: its crossing with the current row is x = q + r / dy exactly (0 <= r < dy),
// stepped a row at a time without rounding.
struct alignas(32) PolyEdge {
  int top, bottom;  // the rows it crosses are top to bottom - 1
  int q, r, dy, step_q, step_r;  // all within 17 bits: the corners are 16-bit
  // Whole and aligned, the edge is copied in two moves that its next read finds as they are.
  int padding = 0;

  // The edge from (xa, ya) down to (xb, yb), ya < yb, from row top >= ya on.
  static PolyEdge make(int xa, int ya, int xb, int yb, int top) {
    const std::int64_t dy = yb - ya, dx = xb - xa;
    const Division step = floor_divide(dx, dy), at = floor_divide((top - ya) * dx, dy);
    return {top, yb, int(xa + at.quotient), int(at.rest), int(dy), int(step.quotient),
            int(step.rest), 0};
  }
  void step() {
    q += step_q;
    r += step_r;
    if (r >= dy) {
      r -= dy;
      ++q;
    }
  }
  int floor() const { return q; }
  int ceil() const { return q + (r != 0); }
  bool before(const PolyEdge& o) const {
    return q != o.q ? q < o.q : std::int64_t{r} * o.dy < std::int64_t{o.r} * dy;
  }
};

// The crossings of a row are nearly always in the order of the row above, so insertion puts
// them in order in about one pass; where many edges cross each other it gives way to a sort.
void order_by_crossing(std::vector<PolyEdge>& a) {
  const std::size_t budget = 2 * a.size() + 8;
  std::size_t moves = 0;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (!a[i].before(a[i - 1])) continue;
    const PolyEdge e = a[i];
    std::size_t j = i;
    for (; j > 0 && e.before(a[j - 1]); --j) a[j] = a[j - 1];
    a[j] = e;
    moves += i - j;
    if (moves > budget) {
      std::sort(a.begin(), a.end(),
                [](const PolyEdge& x, const PolyEdge& y) { return x.before(y); });
      return;
    }
  }
}

// A row's crossings in order, paired: each pair fills from the ceiling of the first to the
// floor of the second; a pixel two pairs share (at a whole crossing both meet) is filled once.
template <class Fill>
std::size_t fill_pairs(const Box& clip, std::vector<PolyEdge>& active, const Fill& fill_row) {
  order_by_crossing(active);
  std::size_t filled = 0;
  int done = clip.left - 1;  // the last pixel filled
  for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
    const int from = std::max(active[k].ceil(), done + 1);
    const int to = std::min(active[k + 1].floor(), clip.right);
    if (from > to) continue;
    fill_row(from, to);
    filled += std::size_t(to - from + 1);
    done = to;
  }
  return filled;
}

// The same pixels without putting the crossings in order, for rows that many edges cross: a
// pixel is filled exactly when an odd number of crossings lie before it, or one lies on it.
// Each crossing marks where it flips the parity (bit 0) or the pixel it lies on (bit 1); a
// walk along the row then reads the runs.
template <class Fill>
std::size_t fill_by_parity(const Box& clip, const std::vector<PolyEdge>& active,
                           std::vector<std::uint8_t>& marks, const Fill& fill_row) {
  const int width = clip.right - clip.left + 1;
  marks.assign(std::size_t(width) + 1, 0);
  unsigned parity = 0;  // of the crossings before the clip
  for (const PolyEdge& e : active) {
    const int flip = e.floor() + 1;  // the first pixel after the crossing
    if (flip <= clip.left)
      parity ^= 1;
    else if (flip <= clip.right)
      marks[std::size_t(flip - clip.left)] ^= 1;
    if (e.r == 0 && e.q >= clip.left && e.q <= clip.right) marks[std::size_t(e.q - clip.left)] |= 2;
  }
  std::size_t filled = 0;
  int run = -1;  // where the run being read began
  for (int i = 0; i <= width; ++i) {
    parity ^= marks[std::size_t(i)] & 1u;
    const bool in = i < width && (parity != 0 || (marks[std::size_t(i)] & 2u) != 0);
    if (in && run < 0) run = i;
    if (!in && run >= 0) {
      fill_row(clip.left + run, clip.left + i - 1);
      filled += std::size_t(i - run);
      run = -1;
    }
  }
  return filled;
}

}  // namespace

Outcome Screen::set_fill_style(int pattern, int color) {
  if (pattern < 0 || pattern > 12) return Outcome::bad_argument;
  fill_id_ = pattern;
  fill_color_ = static_cast<std::uint8_t>(color & 15);
  fill_rows_ = pattern == 12 ? user_pattern_ : predefined[std::size_t(pattern)];
  pattern_laid_ = false;
  return Outcome::ok;
}

void Screen::set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int color) {
  user_pattern_ = rows;
  set_fill_style(12, color);
}

// A uniform pattern row by memset, any other copied from the pattern row laid across the page
// (made once for the fill style).
void Screen::fill_row(int y, int x0, int x1) {
  std::uint8_t* r = row(y) + x0;
  const auto n = std::size_t(x1 - x0 + 1);
  const std::uint8_t b = fill_rows_[static_cast<std::size_t>(y & 7)];
  if (b == 0 || b == 0xFF) {
    std::memset(r, b == 0 ? 0 : fill_color_, n);
    return;
  }
  if (!pattern_laid_) lay_pattern();
  std::memcpy(r, laid_[static_cast<std::size_t>(y & 7)].data() + x0, n);
}

// The same for a block of rows, with the state in locals, as the stores could alias it.
void Screen::fill_rows(int y0, int y1, int x0, int x1) {
  const auto n = std::size_t(x1 - x0 + 1);
  const std::ptrdiff_t stride = page_width();
  const std::uint8_t colour = fill_color_;
  const std::array<std::uint8_t, 8> bits = fill_rows_;
  if (!pattern_laid_) lay_pattern();
  std::uint8_t* const first = row(y0) + x0;
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* r = first + std::ptrdiff_t{y - y0} * stride;
    const std::uint8_t b = bits[static_cast<std::size_t>(y & 7)];
    if (b == 0 || b == 0xFF)
      std::memset(r, b == 0 ? 0 : colour, n);
    else
      std::memcpy(r, laid_[static_cast<std::size_t>(y & 7)].data() + x0, n);
  }
}

void Screen::lay_pattern() {
  for (std::size_t y = 0; y < 8; ++y) {
    if (fill_rows_[y] == 0 || fill_rows_[y] == 0xFF) continue;  // filled by memset
    const std::uint64_t word = spread_bits[fill_rows_[y]] * fill_color_;
    for (std::size_t x = 0; x < laid_[y].size(); x += 8) store8(laid_[y].data() + x, word);
  }
  pattern_laid_ = true;
}

std::size_t Screen::bar(int left, int top, int right, int bottom) {
  int l = viewport_.left + as16(left), r = viewport_.left + as16(right);
  int t = viewport_.top + as16(top), b = viewport_.top + as16(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const Box clip = clip_box();
  l = std::max(l, clip.left);
  r = std::min(r, clip.right);
  t = std::max(t, clip.top);
  b = std::min(b, clip.bottom);
  ++generation_;
  if (l > r || t > b) return 0;
  fill_rows(t, b, l, r);
  return std::size_t(r - l + 1) * std::size_t(b - t + 1);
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
// end to just above its lower end), then the closed outline in the line style. The edges are
// taken in order of their upper row; a row costs the edges that cross it and its pixels,
// whatever the number of edges: a few crossings are put in order and paired, many are counted
// along the row.
std::size_t Screen::fill_poly(std::span<const int> points) {
  const std::size_t n = points.size() / 2;
  if (n < 2) return 0;
  const Box clip = clip_box();
  // Kept from call to call, so that a polygon costs no allocation (unless it is huge).
  static thread_local std::vector<PolyEdge> edges, active;
  static thread_local std::vector<std::uint8_t> marks;
  edges.clear();
  active.clear();
  auto corner = [&](std::size_t i) {
    return std::pair{viewport_.left + as16(points[2 * i]), viewport_.top + as16(points[2 * i + 1])};
  };
  for (std::size_t i = 0; i < n; ++i) {
    auto [xa, ya] = corner(i);
    auto [xb, yb] = corner((i + 1) % n);
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const int top = std::max(ya, clip.top);
    if (top >= yb || top > clip.bottom) continue;
    edges.push_back(PolyEdge::make(xa, ya, xb, yb, top));
  }
  std::sort(edges.begin(), edges.end(),
            [](const PolyEdge& a, const PolyEdge& b) { return a.top < b.top; });
  // Past this many crossings a row is read by parity rather than put in order.
  constexpr std::size_t many_crossings = 64;
  std::size_t next = 0, filled = 0;
  for (int y = edges.empty() ? clip.bottom + 1 : edges[0].top; y <= clip.bottom; ++y) {
    while (next < edges.size() && edges[next].top == y) active.push_back(edges[next++]);
    if (active.empty()) {
      if (next == edges.size()) break;
      y = edges[next].top - 1;  // on to the next edge's first row
      continue;
    }
    const auto row_fill = [this, y](int from, int to) { fill_row(y, from, to); };
    filled += active.size() < many_crossings ? fill_pairs(clip, active, row_fill)
                                             : fill_by_parity(clip, active, marks, row_fill);
    // On to the next row: the edges that end here leave, the others step down (in place, as
    // a copy just written and read back whole would wait for the write).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
      if (active[i].bottom <= y + 1) continue;
      if (kept != i) active[kept] = active[i];
      active[kept++].step();
    }
    active.resize(kept);
  }
  ++generation_;
  constexpr std::size_t kept_edges = 4096;
  if (edges.capacity() > kept_edges) std::vector<PolyEdge>().swap(edges);
  if (active.capacity() > kept_edges) std::vector<PolyEdge>().swap(active);
  if (marks.capacity() > kept_edges) std::vector<std::uint8_t>().swap(marks);
  // The closed outline, each corner once.
  std::size_t outline = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto [xa, ya] = corner(i);
    const auto [xb, yb] = corner((i + 1) % n);
    outline += styled_line(xa, ya, xb, yb, true);
  }
  return filled / 8 + outline;
}

// Span by span with an explicit stack of seeds: each seed is a pixel whose row is scanned left
// and right; the rows above and below get one seed per run of candidates. While the fill runs,
// each span filled is set to the border colour, so that a pixel is taken at most once with
// one test (and a fill colour equal to the border or to what is already there still ends),
// and its place kept; at the end the spans get the fill pattern.
Outcome Screen::flood_fill(int x, int y, int border, std::size_t* pixels) {
  *pixels = 0;
  const Box clip = clip_box();
  const int sx = viewport_.left + as16(x), sy = viewport_.top + as16(y);
  const auto edge = static_cast<std::uint8_t>(border & 15);
  if (!clip.contains(sx, sy) || pixel(sx, sy) == edge) return Outcome::ok;
  struct Span {
    int y, left, right;
  };
  std::vector<Span> spans;
  std::vector<std::pair<int, int>> seeds;
  Outcome outcome = Outcome::ok;
  try {
    spans.reserve(256);
    seeds.reserve(1024);
    seeds.emplace_back(sx, sy);
    while (!seeds.empty()) {
      const auto [cx, cy] = seeds.back();
      seeds.pop_back();
      std::uint8_t* pix = row(cy);
      if (pix[cx] == edge) continue;
      int l = cx, r = cx;
      while (l > clip.left && pix[l - 1] != edge) --l;
      while (r < clip.right && pix[r + 1] != edge) ++r;
      spans.push_back({cy, l, r});  // before the pixels change, so that every change is undone
      std::memset(pix + l, edge, std::size_t(r - l + 1));
      *pixels += std::size_t(r - l + 1);
      for (const int ny : {cy - 1, cy + 1}) {
        if (ny < clip.top || ny > clip.bottom) continue;
        const std::uint8_t* npix = row(ny);
        bool in_run = false;
        for (int ax = l; ax <= r; ++ax) {
          const bool o = npix[ax] != edge;
          if (o && !in_run) seeds.emplace_back(ax, ny);
          in_run = o;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    outcome = Outcome::no_memory;  // what was reached is filled
  }
  for (const Span& span : spans) fill_row(span.y, span.left, span.right);
  ++generation_;
  return outcome;
}

}  // namespace wirekit::surface
