// outtextxy of a line of 80 characters in the bitmap font and in the triplex font at size 4
// (headless, so unpaced), each beside a kernel written straight for speed that puts the same
// pixels into a bare array (out of line, taking its arguments at run time), checked at start to
// draw exactly what wirekit draws.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "surface/graphics.h"
#include "surface/model/font_data.h"

namespace {

namespace font_data = wirekit::surface::font_data;
using bench::Canvas;
using bench::H;
using bench::spread;
using bench::W;

// Eighty characters: two copies of a 40-character pangram line.
const std::string line80 = std::string("Pack my box with five dozen liquor jugs.") +
                           "Pack my box with five dozen liquor jugs.";
constexpr int text_y = 200;

void text_ours(int font, int size) {
  settextstyle(font, HORIZ_DIR, size);
  outtextxy(0, text_y, line80.c_str());
}

void outtextxy_line(benchmark::State& state, int font, int size) {
  if (line80.size() != 80) state.SkipWithError("the line is not 80 characters");
  if (!bench::open_headless(state)) return;
  settextstyle(font, HORIZ_DIR, size);
  for (auto _ : state) outtextxy(0, text_y, line80.c_str());
  closegraph();
  state.SetItemsProcessed(state.iterations() * 80);
}

// Each glyph row's eight pixels at once: the lit bytes replaced by the colour, the others kept.
[[gnu::noipa]] void plain_glyphs(std::uint8_t* px, const std::string& text, int y,
                                 std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size() && (i + 1) * 8 <= W; ++i) {
    const std::uint8_t* rows = font_data::bitmap[static_cast<unsigned char>(text[i])];
    std::uint8_t* d = px + std::size_t(y) * W + i * 8;
    for (std::size_t r = 0; r < 8; ++r, d += W) {
      const std::uint64_t lit = spread[rows[r]];
      std::uint64_t old;
      std::memcpy(&old, d, 8);
      old = (old & ~(lit * 0xFF)) | lit * colour;
      std::memcpy(d, &old, 8);
    }
  }
}

void BM_OutTextXYBitmap80(benchmark::State& state) { outtextxy_line(state, DEFAULT_FONT, 1); }

void BM_PlainOutTextXYBitmap80(benchmark::State& state) {
  auto plain = [](Canvas& c) { plain_glyphs(c.data(), line80, text_y, 15); };
  if (!bench::same_pixels(state, [] { text_ours(DEFAULT_FONT, 1); }, plain)) return;
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    plain_glyphs(c.data(), line80, text_y, 15);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * 80);
}

// v * n / d rounded to the nearest integer, halves away from zero.
int round_scaled(int v, int n, int d) {
  const int a = (2 * std::abs(v) * n + d) / (2 * d);
  return v < 0 ? -a : a;
}

struct Stroke {
  int x0, y0, x1, y1;
};

// The strokes of the visible glyphs, scaled beforehand, in screen positions: the text's box
// starts at x 0, its top row (the capitals' top) at text_y. Unscaled (charsize 4) the triplex
// capitals are 28 rows high: across, the cap line is on the first row and the baseline on the
// last; along, a font unit is 28 pixels over the capitals' height in units. A lone point is a
// stroke of one pixel.
std::vector<Stroke> strokes() {
  const auto& f = font_data::stroked[0];
  const int units = f.baseline - f.cap_top;
  std::vector<Stroke> out;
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
      const int x = round_scaled(pen + p[0] - g.left, 28, units);
      const int y = text_y + round_scaled(p[1] - f.cap_top, 27, units);
      const bool lone = !down && (k + 1 == g.count || p[2] == font_data::pen_up);
      if (down || lone) {
        const Stroke s = down ? Stroke{px0, py0, x, y} : Stroke{x, y, x, y};
        if (std::max(s.x0, s.x1) >= 0 && std::min(s.x0, s.x1) < W) out.push_back(s);
      }
      px0 = x;
      py0 = y;
      down = true;
    }
    pen += g.right - g.left;
  }
  return out;
}

// Each stroke by the classic Bresenham walk, each pixel tested against the screen.
[[gnu::noipa]] void plain_strokes(std::uint8_t* px, const std::vector<Stroke>& v,
                                  std::uint8_t colour) {
  for (const auto& [x0, y0, x1, y1] : v) bench::plain_line(px, x0, y0, x1, y1, colour);
}

void BM_OutTextXYTriplex80(benchmark::State& state) { outtextxy_line(state, TRIPLEX_FONT, 4); }

void BM_PlainOutTextXYTriplex80(benchmark::State& state) {
  const auto v = strokes();
  auto plain = [&v](Canvas& c) { plain_strokes(c.data(), v, 15); };
  if (!bench::same_pixels(state, [] { text_ours(TRIPLEX_FONT, 4); }, plain)) return;
  state.SetLabel(std::to_string(v.size()) + " strokes");
  Canvas c = bench::blank_canvas();
  for (auto _ : state) {
    plain_strokes(c.data(), v, 15);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * 80);
}

BENCHMARK(BM_OutTextXYBitmap80);
BENCHMARK(BM_PlainOutTextXYBitmap80);
BENCHMARK(BM_OutTextXYTriplex80);
BENCHMARK(BM_PlainOutTextXYTriplex80);

}  // namespace

BENCHMARK_MAIN();
