// The drawing primitives that touch many pixels -- circle, fillpoly, a screen-sized floodfill
// and putimage of a 100x100 block -- each beside a plain loop doing the same job on an array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "surface/model/screen.h"

namespace {

using wirekit::surface::Screen;
constexpr int W = 640, H = 480;

void BM_ScreenCircle(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  for (auto _ : state) {
    s->circle(320, 240, 200);
    benchmark::DoNotOptimize(s->pixels().data());
  }
}

// Reference: the integer midpoint circle, eight-way plotted into an array without clipping.
void BM_PlainCircle(benchmark::State& state) {
  std::vector<std::uint8_t> px(W * H);
  auto put = [&](int x, int y) { px[std::size_t(y) * W + std::size_t(x)] = 15; };
  for (auto _ : state) {
    int x = 200, y = 0, err = 1 - x;
    while (x >= y) {
      for (const auto& [a, b] : {std::pair{x, y}, {y, x}}) {
        put(320 + a, 240 + b); put(320 - a, 240 + b); put(320 + a, 240 - b); put(320 - a, 240 - b);
      }
      ++y;
      if (err < 0) { err += 2 * y + 1; } else { --x; err += 2 * (y - x) + 1; }
    }
    benchmark::DoNotOptimize(px.data());
  }
}

// A concave ten-point star spanning most of the screen.
const int star[] = {320, 10, 380, 180, 620, 180, 420, 290, 500, 470,
                    320, 360, 140, 470, 220, 290, 20, 180, 260, 180};

void BM_ScreenFillPoly(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  s->set_fill_style(1, 9);
  for (auto _ : state) {
    s->fill_poly(star);
    benchmark::DoNotOptimize(s->pixels().data());
  }
}

// Reference: the same rows' spans, precomputed, filled with std::fill: the cost of the stores.
void BM_PlainFillSpans(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  s->set_fill_style(1, 9);
  s->fill_poly(star);
  std::vector<std::pair<int, int>> spans;  // (offset, length) of each run of filled pixels
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (s->pixel(x, y) != 0 && (x == 0 || s->pixel(x - 1, y) == 0)) {
        int e = x;
        while (e < W && s->pixel(e, y) != 0) ++e;
        spans.emplace_back(y * W + x, e - x);
      }
  std::vector<std::uint8_t> px(W * H);
  for (auto _ : state) {
    for (const auto& [at, n] : spans) std::fill_n(px.begin() + at, n, std::uint8_t{9});
    benchmark::DoNotOptimize(px.data());
  }
}

// The whole blank screen, around a few obstacles; alternate colours so every pass fills it all.
void BM_ScreenFloodFill(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  s->set_color(15);
  s->circle(320, 240, 100);
  s->rectangle(20, 20, 200, 150);
  int colour = 1;
  std::size_t n = 0;
  for (auto _ : state) {
    s->set_fill_style(1, colour);
    s->flood_fill(300, 10, 15, &n);
    colour = 3 - colour;
    benchmark::DoNotOptimize(s->pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}

// Reference: the textbook fill, one pixel at a time with an explicit stack of neighbours.
void BM_PlainFloodFill(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  s->set_color(15);
  s->circle(320, 240, 100);
  s->rectangle(20, 20, 200, 150);
  std::vector<std::uint8_t> px(s->pixels().begin(), s->pixels().end());
  std::uint8_t colour = 1;
  std::int64_t n = 0;
  std::vector<int> stack;
  for (auto _ : state) {
    n = 0;
    stack.assign(1, 10 * W + 300);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      if (px[std::size_t(at)] == 15 || px[std::size_t(at)] == colour) continue;
      px[std::size_t(at)] = colour;
      ++n;
      const int x = at % W;
      if (x > 0) stack.push_back(at - 1);
      if (x < W - 1) stack.push_back(at + 1);
      if (at >= W) stack.push_back(at - W);
      if (at < W * (H - 1)) stack.push_back(at + W);
    }
    colour = std::uint8_t(3 - colour);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScreenPutImage(benchmark::State& state) {
  auto s = std::make_unique<Screen>();
  for (int i = 0; i < 100; ++i) s->line(i, 0, 99 - i, 99);
  std::vector<std::uint8_t> block(Screen::image_bytes(0, 0, 99, 99));
  std::size_t n = 0;
  s->get_image(0, 0, 99, 99, block.data(), &n);
  const int op = static_cast<int>(state.range(0));
  for (auto _ : state) {
    s->put_image(300, 200, block.data(), op, &n);
    benchmark::DoNotOptimize(s->pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

// Reference: 100 rows of 100 bytes copied from one array into another.
void BM_PlainCopyBlock(benchmark::State& state) {
  std::vector<std::uint8_t> src(100 * 100, 7), px(W * H);
  for (auto _ : state) {
    for (int y = 0; y < 100; ++y)
      std::memcpy(&px[std::size_t(200 + y) * W + 300], &src[std::size_t(y) * 100], 100);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}

BENCHMARK(BM_ScreenCircle);
BENCHMARK(BM_PlainCircle);
BENCHMARK(BM_ScreenFillPoly);
BENCHMARK(BM_PlainFillSpans);
BENCHMARK(BM_ScreenFloodFill);
BENCHMARK(BM_PlainFloodFill);
BENCHMARK(BM_ScreenPutImage)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainCopyBlock);

}  // namespace

BENCHMARK_MAIN();
