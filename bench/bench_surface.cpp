// The screen model's line drawing and whole-frame palette resolve, each beside a plain loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "surface/screen.h"

namespace {

using wirekit::surface::Screen;

// The segments of one clipdemo sweep: centre to the moving end along the left side.
template <class Draw>
void sweep(Draw draw) {
  for (int y = 50; y < 450; ++y) draw(250, 250, 50, y);
}

void BM_ScreenLine(benchmark::State& state) {
  Screen s;
  s.set_write_mode(1);
  s.set_color(2);
  for (auto _ : state) {
    sweep([&](int x0, int y0, int x1, int y1) { s.line(x0, y0, x1, y1); });
    benchmark::DoNotOptimize(s.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 400 * 201);
}

// Reference: Bresenham into a plain array, no clipping, no 16-bit reduction, no bookkeeping.
void BM_PlainLine(benchmark::State& state) {
  std::vector<std::uint8_t> px(640 * 480);
  auto draw = [&](int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      px[std::size_t(y0) * 640 + std::size_t(x0)] ^= 2;
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  };
  for (auto _ : state) {
    sweep(draw);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * 400 * 201);
}

void BM_ScreenResolve(benchmark::State& state) {
  Screen s;
  for (int i = 0; i < 640; ++i) s.line(i, 0, 639 - i, 479);
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  for (auto _ : state) {
    s.resolve(rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(Screen::rgb_bytes));
}

// Reference: a plain table lookup per pixel from a ready 16-entry colour table.
void BM_PlainResolve(benchmark::State& state) {
  std::vector<std::uint8_t> px(640 * 480);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i % 7);
  std::array<std::array<std::uint8_t, 3>, 16> lut{};
  for (int i = 0; i < 16; ++i) lut[std::size_t(i)] = {std::uint8_t(i * 16), 0, 0};
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  for (auto _ : state) {
    std::uint8_t* o = rgb.data();
    for (std::uint8_t p : px) {
      o[0] = lut[p][0];
      o[1] = lut[p][1];
      o[2] = lut[p][2];
      o += 3;
    }
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(Screen::rgb_bytes));
}

BENCHMARK(BM_ScreenLine);
BENCHMARK(BM_PlainLine);
BENCHMARK(BM_ScreenResolve);
BENCHMARK(BM_PlainResolve);

}  // namespace

BENCHMARK_MAIN();
