// The global drawing calls in a headless session (so unpaced), each beside a kernel written
// straight for speed that does the same work into a bare 640x480 byte array (an out-of-line
// function taking its arguments at run time, as a library's would), and that is checked at
// start to draw exactly the same pixels: putpixel and getpixel beside out-of-line
// bounds-checked stores and loads, circle beside the midpoint circle, fillpoly beside an edge
// table with even-odd spans, bar beside memset and pattern rows, putimage beside a table
// unpacking of the planes, floodfill beside a span fill with an explicit stack.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "surface/graphics.h"

namespace {

using bench::Canvas;
using bench::H;
using bench::plain_line;
using bench::spread;
using bench::W;

// The C library's memset, whatever the compiler makes of a call whose size it can bound (it
// would put an inline `rep stos` there, slower than the library for rows of a few hundred).
[[gnu::noipa]] void fill_bytes(std::uint8_t* d, std::uint8_t value, std::size_t n) {
  std::memset(d, value, n);
}

// ---------------------------------------------------------------------------------------------
// putpixel and getpixel: 307,200 calls covering the screen.

std::uint8_t pattern_colour(int x, int y) { return std::uint8_t((x + 3 * y) & 15); }

[[gnu::noipa]] void plain_putpixel(std::uint8_t* px, int x, int y, int colour) {
  if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
    px[std::size_t(y) * W + std::size_t(x)] = std::uint8_t(colour & 15);
}

[[gnu::noipa]] unsigned plain_getpixel(const std::uint8_t* px, int x, int y) {
  if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
    return px[std::size_t(y) * W + std::size_t(x)];
  return 0;
}

void put_all_ours() {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) putpixel(x, y, pattern_colour(x, y));
}

void put_all_plain(Canvas& c) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) plain_putpixel(c.data(), x, y, pattern_colour(x, y));
}

void BM_PutPixel(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  for (auto _ : state) put_all_ours();
  closegraph();
  state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_PlainPutPixel(benchmark::State& state) {
  if (!bench::same_pixels(state, put_all_ours, put_all_plain)) return;
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    put_all_plain(c);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * W * H);
}

unsigned get_all_ours() {
  unsigned sum = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) sum += getpixel(x, y);
  return sum;
}

unsigned get_all_plain(const Canvas& c) {
  unsigned sum = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) sum += plain_getpixel(c.data(), x, y);
  return sum;
}

void BM_GetPixel(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  put_all_ours();
  for (auto _ : state) benchmark::DoNotOptimize(get_all_ours());
  closegraph();
  state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_PlainGetPixel(benchmark::State& state) {
  // The same sum read back from the same picture.
  unsigned ours = 0;
  auto read_ours = [&] {
    put_all_ours();
    ours = get_all_ours();
  };
  if (!bench::same_pixels(state, read_ours, put_all_plain)) return;
  Canvas c = bench::blank_canvas();
  put_all_plain(c);
  if (get_all_plain(c) != ours) {
    state.SkipWithError("the sums differ");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(get_all_plain(c));
  state.SetItemsProcessed(state.iterations() * W * H);
}

// ---------------------------------------------------------------------------------------------
// circle at the centre of the screen, radius 50 or 200, colour 15.

// The midpoint circle, eight-way symmetric, each pixel tested against the screen.
[[gnu::noipa]] void plain_circle(std::uint8_t* px, int cx, int cy, int r, std::uint8_t colour) {
  auto put = [px, colour](int x, int y) {
    if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
      px[std::size_t(y) * W + std::size_t(x)] = colour;
  };
  int x = 0, y = r, d = 1 - r;
  while (x <= y) {
    put(cx + x, cy + y);
    put(cx - x, cy + y);
    put(cx + x, cy - y);
    put(cx - x, cy - y);
    put(cx + y, cy + x);
    put(cx - y, cy + x);
    put(cx + y, cy - x);
    put(cx - y, cy - x);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void BM_Circle(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  const int r = int(state.range(0));
  setcolor(15);
  for (auto _ : state) circle(320, 240, r);
  closegraph();
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainCircle(benchmark::State& state) {
  const int r = int(state.range(0));
  auto ours = [r] {
    setcolor(15);
    circle(320, 240, r);
  };
  auto plain = [r](Canvas& c) { plain_circle(c.data(), 320, 240, r, 15); };
  if (!bench::same_pixels(state, ours, plain)) return;
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    plain_circle(c.data(), 320, 240, r, 15);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------------------------------------
// fillpoly of a concave ten-point star over most of the screen: solid fill 9, outline 15.

constexpr int star[] = {320, 10, 380, 180, 620, 180, 420, 290, 500, 470,
                        320, 360, 140, 470, 220, 290, 20, 180, 260, 180};
constexpr int star_points = 10;

// An edge on its way down the rows: the crossing x = q + r / dy exactly, stepped row by row.
struct alignas(32) PlainEdge {
  int top, bottom;  // the rows it crosses: top to bottom - 1
  int q, r, dy, step_q, step_r;
  int padding;  // 32 bytes: copied in two aligned moves
  bool before(const PlainEdge& o) const {
    return q != o.q ? q < o.q : std::int64_t{r} * o.dy < std::int64_t{o.r} * dy;
  }
};

// Even-odd fill from an edge table sorted by top row, an active list kept in order of crossing
// by insertion, each span ceil(x_left) to floor(x_right) by memset; then the outline, each
// edge by the Bresenham walk.
[[gnu::noipa]] void plain_fillpoly(std::uint8_t* px, const int* pts, int n, std::uint8_t fill,
                    std::uint8_t outline) {
  PlainEdge table[16];
  int edges = 0;
  for (int i = 0; i < n; ++i) {
    int xa = pts[2 * i], ya = pts[2 * i + 1];
    int xb = pts[2 * ((i + 1) % n)], yb = pts[2 * ((i + 1) % n) + 1];
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const int dy = yb - ya, dx = xb - xa;
    int sq = dx / dy, sr = dx % dy;
    if (sr < 0) {
      sr += dy;
      --sq;
    }
    table[edges++] = {ya, yb, xa, 0, dy, sq, sr, 0};
  }
  std::sort(table, table + edges,
            [](const PlainEdge& a, const PlainEdge& b) { return a.top < b.top; });
  PlainEdge active[16];
  int count = 0, next = 0;
  for (int y = table[0].top; next < edges || count > 0; ++y) {
    int kept = 0;  // drop the edges that ended, step the others down a row in place
    for (int i = 0; i < count; ++i) {
      if (active[i].bottom <= y) continue;
      if (kept != i) active[kept] = active[i];
      PlainEdge& e = active[kept++];
      e.q += e.step_q;
      e.r += e.step_r;
      if (e.r >= e.dy) {
        e.r -= e.dy;
        ++e.q;
      }
    }
    count = kept;
    while (next < edges && table[next].top == y) active[count++] = table[next++];
    for (int i = 1; i < count; ++i) {
      if (!active[i].before(active[i - 1])) continue;
      const PlainEdge e = active[i];
      int j = i;
      for (; j > 0 && e.before(active[j - 1]); --j) active[j] = active[j - 1];
      active[j] = e;
    }
    if (y >= 0 && y < H) {
      std::uint8_t* row = px + std::size_t(y) * W;
      for (int i = 0; i + 1 < count; i += 2) {
        const int from = std::max(active[i].q + (active[i].r != 0), 0);
        const int to = std::min(active[i + 1].q, W - 1);
        if (from <= to) fill_bytes(row + from, fill, std::size_t(to - from + 1));
      }
    }
  }
  for (int i = 0; i < n; ++i)
    plain_line(px, pts[2 * i], pts[2 * i + 1], pts[2 * ((i + 1) % n)], pts[2 * ((i + 1) % n) + 1],
               outline);
}

void star_ours() {
  setcolor(15);
  setfillstyle(SOLID_FILL, 9);
  fillpoly(star_points, star);
}

void star_plain(Canvas& c) { plain_fillpoly(c.data(), star, star_points, 9, 15); }

void BM_FillPoly(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  for (auto _ : state) star_ours();
  closegraph();
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainFillPoly(benchmark::State& state) {
  if (!bench::same_pixels(state, star_ours, star_plain)) return;
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    star_plain(c);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------------------------------------
// bar of 100 x 100, solid (argument 0) or in the light hatch (1), colour 9.

constexpr std::array<std::uint8_t, 8> hatch = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
constexpr int bar_l = 270, bar_t = 190, bar_r = 369, bar_b = 289;

// Eight rows of the pattern across the whole screen, the colour where a bit is set.
using PatternRows = std::array<std::array<std::uint8_t, W>, 8>;
PatternRows pattern_rows(const std::array<std::uint8_t, 8>& bits, std::uint8_t colour) {
  PatternRows rows{};
  for (std::size_t y = 0; y < 8; ++y)
    for (std::size_t x = 0; x < W; ++x)
      rows[y][x] = (bits[y] >> (7 - x % 8)) & 1 ? colour : 0;
  return rows;
}

[[gnu::noipa]] void plain_bar(std::uint8_t* px, int l, int t, int r, int b, const PatternRows* rows,
               std::uint8_t colour) {
  const std::size_t n = std::size_t(r - l + 1);
  for (int y = t; y <= b; ++y) {
    std::uint8_t* row = px + std::size_t(y) * W + std::size_t(l);
    if (rows == nullptr)
      std::memset(row, colour, n);
    else
      std::memcpy(row, (*rows)[std::size_t(y & 7)].data() + l, n);
  }
}

void bar_ours(bool patterned) {
  setfillstyle(patterned ? HATCH_FILL : SOLID_FILL, 9);
  bar(bar_l, bar_t, bar_r, bar_b);
}

void BM_Bar(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  const bool patterned = state.range(0) != 0;
  setfillstyle(patterned ? HATCH_FILL : SOLID_FILL, 9);
  for (auto _ : state) bar(bar_l, bar_t, bar_r, bar_b);
  closegraph();
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

void BM_PlainBar(benchmark::State& state) {
  const bool patterned = state.range(0) != 0;
  const PatternRows rows = pattern_rows(hatch, 9);
  const PatternRows* p = patterned ? &rows : nullptr;
  auto plain = [p](Canvas& c) { plain_bar(c.data(), bar_l, bar_t, bar_r, bar_b, p, 9); };
  if (!bench::same_pixels(state, [patterned] { bar_ours(patterned); }, plain)) return;
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    plain_bar(c.data(), bar_l, bar_t, bar_r, bar_b, p, 9);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

// ---------------------------------------------------------------------------------------------
// putimage of a 100 x 100 block from getimage, COPY_PUT (argument 0) or XOR_PUT (1).

constexpr int image_x = 300, image_y = 200;

// The source picture: lines of every colour across the block's square.
void image_source() {
  for (int i = 0; i < 100; ++i) {
    setcolor(i % 15 + 1);
    line(i, 0, 99 - i, 99);
  }
}

std::vector<std::uint8_t> image_block() {
  std::vector<std::uint8_t> block(imagesize(0, 0, 99, 99));
  getimage(0, 0, 99, 99, block.data());
  return block;
}

// Each row's four planes unpacked eight pixels at a time by the table, stored or xored.
template <bool exclusive_or>
[[gnu::noipa]] void plain_putimage(std::uint8_t* px, int x, int y, const std::uint8_t* block) {
  const int w = block[0] | block[1] << 8, h = block[2] | block[3] << 8;
  const std::size_t pb = (std::size_t(w) + 7) / 8;
  const std::uint8_t* p = block + 4;
  for (int row = 0; row < h; ++row, p += 4 * pb) {
    std::uint8_t* d = px + std::size_t(y + row) * W + std::size_t(x);
    for (std::size_t i = 0; i < pb; ++i, d += 8) {
      std::uint64_t v = spread[p[i]] | spread[p[pb + i]] << 1 | spread[p[2 * pb + i]] << 2 |
                        spread[p[3 * pb + i]] << 3;
      const std::size_t n = std::min<std::size_t>(8, std::size_t(w) - 8 * i);
      if (n == 8) {
        if (exclusive_or) {
          std::uint64_t old;
          std::memcpy(&old, d, 8);
          v ^= old;
        }
        std::memcpy(d, &v, 8);
      } else {
        for (std::size_t k = 0; k < n; ++k) {
          const auto b = std::uint8_t(v >> (8 * k));
          d[k] = exclusive_or ? std::uint8_t(d[k] ^ b) : b;
        }
      }
    }
  }
}

void BM_PutImage(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  image_source();
  const auto block = image_block();
  const int op = int(state.range(0));
  for (auto _ : state) putimage(image_x, image_y, block.data(), op);
  closegraph();
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

void BM_PlainPutImage(benchmark::State& state) {
  const int op = int(state.range(0));
  std::vector<std::uint8_t> block;
  auto ours = [&] {
    image_source();
    block = image_block();
    putimage(image_x, image_y, block.data(), op);
  };
  // The reference starts from the same source picture, read back from ours.
  Canvas source;
  auto plain = [&](Canvas& c) {
    c = source;
    if (op == XOR_PUT)
      plain_putimage<true>(c.data(), image_x, image_y, block.data());
    else
      plain_putimage<false>(c.data(), image_x, image_y, block.data());
  };
  if (!bench::open_headless(state)) return;
  image_source();
  source = bench::read_screen();
  closegraph();
  if (!bench::same_pixels(state, ours, plain)) return;
  Canvas c = source;
  for (auto _ : state) {
    if (op == XOR_PUT)
      plain_putimage<true>(c.data(), image_x, image_y, block.data());
    else
      plain_putimage<false>(c.data(), image_x, image_y, block.data());
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

// ---------------------------------------------------------------------------------------------
// floodfill of most of the screen around a circle and a rectangle, border 15, alternating
// solid colours 1 and 2 so that every pass fills it all again.

void flood_obstacles() {
  setcolor(15);
  circle(320, 240, 100);
  rectangle(20, 20, 200, 150);
}

// Span by span with an explicit stack of seeds: a seed's row is scanned left and right, and
// the rows above and below get a seed at the start of each run of open pixels.
[[gnu::noipa]] std::size_t plain_floodfill(std::uint8_t* px, int sx, int sy, std::uint8_t border,
                            std::uint8_t colour, std::vector<std::pair<int, int>>& stack) {
  auto open = [border, colour](std::uint8_t p) { return p != border && p != colour; };
  std::size_t filled = 0;
  stack.assign(1, {sx, sy});
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    std::uint8_t* row = px + std::size_t(y) * W;
    if (!open(row[x])) continue;
    int l = x, r = x;
    while (l > 0 && open(row[l - 1])) --l;
    while (r < W - 1 && open(row[r + 1])) ++r;
    fill_bytes(row + l, colour, std::size_t(r - l + 1));
    filled += std::size_t(r - l + 1);
    for (const int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= H) continue;
      const std::uint8_t* n = px + std::size_t(ny) * W;
      bool in_run = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(n[i]);
        if (o && !in_run) stack.emplace_back(i, ny);
        in_run = o;
      }
    }
  }
  return filled;
}

void BM_FloodFill(benchmark::State& state) {
  if (!bench::open_headless(state)) return;
  flood_obstacles();
  int colour = 1;
  for (auto _ : state) {
    setfillstyle(SOLID_FILL, colour);
    floodfill(300, 10, 15);
    colour = 3 - colour;
  }
  closegraph();
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainFloodFill(benchmark::State& state) {
  Canvas source;
  if (!bench::open_headless(state)) return;
  flood_obstacles();
  source = bench::read_screen();
  closegraph();
  std::vector<std::pair<int, int>> stack;
  auto ours = [] {
    flood_obstacles();
    setfillstyle(SOLID_FILL, 1);
    floodfill(300, 10, 15);
  };
  auto plain = [&](Canvas& c) {
    c = source;
    plain_floodfill(c.data(), 300, 10, 15, 1, stack);
  };
  if (!bench::same_pixels(state, ours, plain)) return;
  Canvas c = source;
  std::uint8_t colour = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain_floodfill(c.data(), 300, 10, 15, colour, stack));
    colour = std::uint8_t(3 - colour);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PutPixel);
BENCHMARK(BM_PlainPutPixel);
BENCHMARK(BM_GetPixel);
BENCHMARK(BM_PlainGetPixel);
BENCHMARK(BM_Circle)->Arg(50)->Arg(200);
BENCHMARK(BM_PlainCircle)->Arg(50)->Arg(200);
BENCHMARK(BM_FillPoly);
BENCHMARK(BM_PlainFillPoly);
BENCHMARK(BM_Bar)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainBar)->Arg(0)->Arg(1);
BENCHMARK(BM_PutImage)->Arg(COPY_PUT)->Arg(XOR_PUT);
BENCHMARK(BM_PlainPutImage)->Arg(COPY_PUT)->Arg(XOR_PUT);
BENCHMARK(BM_FloodFill);
BENCHMARK(BM_PlainFloodFill);

}  // namespace

BENCHMARK_MAIN();
