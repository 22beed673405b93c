// outtextxy of a line of 80 characters in the bitmap font and in a stroked font (headless, so
// unpaced), each beside a plain reference that puts the same pixels into a bare array.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "surface/model/font_data.h"
#include "surface/graphics.h"

namespace {

namespace font_data = wirekit::surface::font_data;

// Eighty characters: two copies of a 40-character pangram line.
const std::string line80 = std::string("Pack my box with five dozen liquor jugs.") +
                           "Pack my box with five dozen liquor jugs.";

void outtextxy_line(benchmark::State& state, int font, int size) {
  if (line80.size() != 80) state.SkipWithError("the line is not 80 characters");
  setenv("WIREKIT_SURFACE", "headless", 1);
  unsetenv("WIREKIT_SNAPSHOT");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) state.SkipWithError("the headless surface did not open");
  settextstyle(font, HORIZ_DIR, size);
  for (auto _ : state) outtextxy(0, 200, line80.c_str());
  closegraph();
  state.SetItemsProcessed(state.iterations() * 80);
}

void BM_OutTextXYBitmap80(benchmark::State& state) { outtextxy_line(state, DEFAULT_FONT, 1); }
void BM_OutTextXYTriplex80(benchmark::State& state) { outtextxy_line(state, TRIPLEX_FONT, 1); }

// Reference: each glyph's rows tested bit by bit and stored into a plain array; no
// justification, clipping, write mode or once-only collection.
void BM_PlainGlyphCopy80(benchmark::State& state) {
  std::vector<std::uint8_t> px(640 * 480);
  for (auto _ : state) {
    for (std::size_t i = 0; i < line80.size(); ++i) {
      const std::uint8_t* rows = font_data::bitmap[static_cast<unsigned char>(line80[i])];
      for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t c = 0; c < 8; ++c)
          if (rows[r] & (0x80 >> c)) px[(200 + r) * 640 + i * 8 + c] = 15;
    }
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * 80);
}

// Reference: the same triplex strokes, scaled beforehand, drawn by a bare Bresenham walk.
void BM_PlainStrokes80(benchmark::State& state) {
  const auto& f = font_data::stroked[0];
  std::vector<std::array<int, 4>> segments;
  int pen = 0;
  for (unsigned char ch : line80) {
    const auto& g = f.glyphs[ch - 32];
    const std::int8_t* p = f.points + 2 * g.first;
    bool down = false;
    int px0 = 0, py0 = 0;
    for (int k = 0; k < g.count; ++k, p += 2) {
      if (p[0] == font_data::pen_up) {
        down = false;
        continue;
      }
      const int x = (pen + p[0] - g.left) / 3, y = 200 + (p[1] - f.cap_top) / 3;
      if (down) segments.push_back({px0, py0, x, y});
      px0 = x;
      py0 = y;
      down = true;
    }
    pen += g.right - g.left;
  }
  std::vector<std::uint8_t> px(640 * 480);
  for (auto _ : state) {
    for (auto [x0, y0, x1, y1] : segments) {
      const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
      const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      int err = dx + dy;
      for (;;) {
        px[std::size_t(y0) * 640 + std::size_t(x0)] = 15;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
      }
    }
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * 80);
}

BENCHMARK(BM_OutTextXYBitmap80);
BENCHMARK(BM_PlainGlyphCopy80);
BENCHMARK(BM_OutTextXYTriplex80);
BENCHMARK(BM_PlainStrokes80);

}  // namespace

BENCHMARK_MAIN();
