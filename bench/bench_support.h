// Shared by the benchmarks of the global drawing calls: a headless session, the screen read
// back through getpixel, the check that a reference kernel draws the same pixels as ours, and
// the references' line walk.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "surface/graphics.h"

namespace bench {

constexpr int W = 640, H = 480;
using Canvas = std::vector<std::uint8_t>;

inline Canvas blank_canvas() { return Canvas(std::size_t{W} * H, 0); }

// The classic Bresenham walk from (x0, y0) to (x1, y1), both ends included, each pixel tested
// against the screen: what the references draw their lines and strokes with.
inline void plain_line(std::uint8_t* px, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (unsigned(x0) < unsigned(W) && unsigned(y0) < unsigned(H))
      px[std::size_t(y0) * W + std::size_t(x0)] = colour;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Opens graphics in a headless session (so at full speed); skips the benchmark if it cannot.
inline bool open_headless(benchmark::State& state) {
  setenv("WIREKIT_SURFACE", "headless", 1);
  unsetenv("WIREKIT_SNAPSHOT");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() == grOk) return true;
  state.SkipWithError("the headless surface did not open");
  return false;
}

inline Canvas read_screen() {
  Canvas c = blank_canvas();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      c[std::size_t(y) * W + std::size_t(x)] = std::uint8_t(getpixel(x, y));
  return c;
}

// Runs `ours` (global calls) in a fresh headless session and `reference` on a blank canvas,
// and skips the benchmark, saying how many pixels differ, unless every pixel agrees.
template <class Ours, class Reference>
bool same_pixels(benchmark::State& state, Ours ours, Reference reference) {
  if (!open_headless(state)) return false;
  ours();
  const Canvas screen = read_screen();
  closegraph();
  Canvas canvas = blank_canvas();
  reference(canvas);
  std::size_t differ = 0, lit = 0;
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    differ += canvas[i] != screen[i];
    lit += screen[i] != 0;
  }
  if (differ == 0 && lit > 0) return true;
  const std::string why = lit == 0
                              ? std::string("wirekit drew nothing")
                              : std::to_string(differ) + " of 307200 pixels differ from wirekit";
  state.SkipWithError(why.c_str());
  return false;
}

// spread[b]: the eight bits of b as bytes 0 or 1, the top bit first.
constexpr std::array<std::uint64_t, 256> make_spread() {
  std::array<std::uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned i = 0; i < 8; ++i)
      if ((b >> (7 - i)) & 1u) t[b] |= std::uint64_t{1} << (8 * i);
  return t;
}
constexpr auto spread = make_spread();

}  // namespace bench
