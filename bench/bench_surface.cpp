// The screen's lines and palette resolve, each beside a kernel written straight for speed in the
// same run: a plain Bresenham clipped once into a bare byte array; a scalar 32-bit table and a
// byte-shuffle resolve; a memset of the frame. And the window's present with 24- and 32-bit
// textures, when SDL can open a window here.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "surface/graphics.h"
#include "surface/model/resolve.h"
#include "surface/model/screen.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BENCH_X86 1
#endif
#ifdef BENCH_SDL
#include <SDL.h>
#endif

namespace {

using namespace wirekit::surface;

// ---------------------------------------------------------------------------------------------
// Lines

struct Segment {
  int x0, y0, x1, y1;
};

// 1,024 segments in random directions (every octant), of the given mean length, on the screen.
std::vector<Segment> segments(int mean_length, bool ends_off_screen) {
  std::mt19937 random{unsigned(mean_length)};
  std::uniform_real_distribution<double> angle(0, 6.283185307179586);
  std::uniform_int_distribution<int> length(mean_length / 2, mean_length * 3 / 2);
  std::vector<Segment> v;
  while (v.size() < 1024) {
    const int cx = int(random() % 640), cy = int(random() % 480), n = length(random);
    const double a = angle(random);
    const Segment s{cx, cy, cx + int(n * std::cos(a)), cy + int(n * std::sin(a))};
    const bool inside = s.x1 >= 0 && s.x1 < 640 && s.y1 >= 0 && s.y1 < 480;
    if (inside != ends_off_screen) v.push_back(s);
  }
  return v;
}

// Reference: Bresenham split by major axis, the line clipped to the screen once (the first and
// last visible step found by division), then a loop with no test per pixel. Inlined into its
// loop, as Screen::line is for lines within the clip.
template <bool exclusive_or>
[[gnu::always_inline]] inline void plain_line(std::uint8_t* px, int x0, int y0, int x1, int y1,
                                              std::uint8_t c) {
  int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  dx = std::abs(dx);
  dy = std::abs(dy);
  const bool xm = dx >= dy;
  const int run = xm ? dx : dy, rise = xm ? dy : dx;
  const int m0 = xm ? x0 : y0, n0 = xm ? y0 : x0, sm = xm ? sx : sy, sn = xm ? sy : sx;
  const int mmax = xm ? 639 : 479, nmax = xm ? 479 : 639;
  long first = 0, last = run;
  const bool inside =
      x0 >= 0 && x0 < 640 && y0 >= 0 && y0 < 480 && x1 >= 0 && x1 < 640 && y1 >= 0 && y1 < 480;
  if (!inside) {
    const long ma = sm > 0 ? -m0 : m0 - mmax, mb = sm > 0 ? mmax - m0 : m0;
    first = std::max(first, ma);
    last = std::min(last, mb);
    const long na = sn > 0 ? -n0 : n0 - nmax, nb = sn > 0 ? nmax - n0 : n0;
    if (nb < 0 || na > rise) return;
    if (rise > 0) {
      if (na > 0) first = std::max(first, ((2 * na - 1) * long(run) + 2 * rise - 1) / (2 * rise));
      if (nb < rise)
        last = std::min(last, ((2 * nb + 1) * long(run) + 2 * rise - 1) / (2 * rise) - 1);
    }
    if (first > last) return;
  }
  const long num = 2L * rise * first + run, den = 2L * run;
  const long m = m0 + sm * first, n = n0 + (first > 0 ? sn * (num / den) : 0);
  long at = xm ? n * 640 + m : m * 640 + n;
  const long step_m = xm ? sm : sm * 640, step_n = xm ? sn * 640 : sn;
  long err = (first > 0 ? num % den : num) - den;
  for (long k = first;; ++k) {
    if (exclusive_or)
      px[at] ^= c;
    else
      px[at] = c;
    if (k == last) break;
    at += step_m;
    err += 2 * rise;
    if (err >= 0) {
      err -= den;
      at += step_n;
    }
  }
}

void lines_counter(benchmark::State& state, const std::vector<Segment>& v) {
  long pixels = 0;
  for (const Segment& s : v) pixels += std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0)) + 1;
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["lines"] = benchmark::Counter(double(state.iterations()) * double(v.size()),
                                               benchmark::Counter::kIsRate);
}

// Arguments: mean length, exclusive-or (1) or copy (0), ends off the screen (1).
void BM_ScreenLine(benchmark::State& state) {
  const auto v = segments(int(state.range(0)), state.range(2) != 0);
  const auto screen = std::make_unique<Screen>();  // on the heap, as the session's is static
  Screen& s = *screen;
  s.set_write_mode(int(state.range(1)));
  s.set_color(2);
  for (auto _ : state) {
    for (const Segment& l : v) s.line(l.x0, l.y0, l.x1, l.y1);
    benchmark::DoNotOptimize(s.pixels().data());
  }
  lines_counter(state, v);
}

void BM_PlainLine(benchmark::State& state) {
  const auto v = segments(int(state.range(0)), state.range(2) != 0);
  std::vector<std::uint8_t> px(640 * 480);
  // Read once: the stores through px may alias the state, which would otherwise be read again
  // for every line.
  const bool exclusive_or = state.range(1) != 0;
  for (auto _ : state) {
    for (const Segment& l : v) {
      if (exclusive_or)
        plain_line<true>(px.data(), l.x0, l.y0, l.x1, l.y1, 2);
      else
        plain_line<false>(px.data(), l.x0, l.y0, l.x1, l.y1, 2);
    }
    benchmark::DoNotOptimize(px.data());
  }
  lines_counter(state, v);
}

// The global call, through a headless session.
void BM_GlobalLine(benchmark::State& state) {
  const auto v = segments(int(state.range(0)), state.range(2) != 0);
  setenv("WIREKIT_SURFACE", "headless", 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) {
    state.SkipWithError("no headless session");
    return;
  }
  setwritemode(int(state.range(1)));
  setcolor(2);
  for (auto _ : state) {
    for (const Segment& l : v) line(l.x0, l.y0, l.x1, l.y1);
  }
  closegraph();
  lines_counter(state, v);
}

void line_args(benchmark::internal::Benchmark* b) {
  for (int length : {16, 250})
    for (int xor_mode : {0, 1}) b->Args({length, xor_mode, 0});
  b->Args({250, 1, 1});
  b->ArgNames({"length", "xor", "off"});
}

BENCHMARK(BM_ScreenLine)->Apply(line_args);
BENCHMARK(BM_PlainLine)->Apply(line_args);
BENCHMARK(BM_GlobalLine)->Apply(line_args);

// ---------------------------------------------------------------------------------------------
// Palette resolve of a whole frame

constexpr std::size_t frame_pixels = std::size_t{Screen::width} * Screen::height;

// A busy frame: lines of every colour across the screen.
const Screen& busy_screen() {
  static const Screen s = [] {
    Screen screen;
    for (int i = 0; i < 640; ++i) {
      screen.set_color(i % 16);
      screen.line(i, 0, 639 - i, 479);
    }
    for (int i = 0; i < 480; i += 2) {
      screen.set_color(i % 15 + 1);
      screen.line(0, i, 639, 479 - i);
    }
    return screen;
  }();
  return s;
}

void frames_counter(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
  state.counters["frames"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

Colours3 test_colours3() {
  Colours3 c{};
  for (std::size_t i = 0; i < 16; ++i)
    c[i] = {std::uint8_t(i * 16), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  return c;
}

void BM_ScreenResolve(benchmark::State& state) {
  const Screen& s = busy_screen();
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  for (auto _ : state) {
    s.resolve(rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  frames_counter(state, Screen::rgb_bytes);
}

void BM_ScreenResolveRgba(benchmark::State& state) {
  const Screen& s = busy_screen();
  std::vector<std::uint8_t> rgba(Screen::rgba_bytes);
  for (auto _ : state) {
    s.resolve_rgba(rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  frames_counter(state, Screen::rgba_bytes);
}

// Each of our paths by name (0 scalar, 1 SSSE3, 2 AVX2), 3 bytes a pixel.
void BM_Resolve3Path(benchmark::State& state) {
  const auto path = ResolvePath(state.range(0));
  if (!supported(path)) {
    state.SkipWithError("not on this processor");
    return;
  }
  const Colours3 colours = test_colours3();
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  for (auto _ : state) {
    resolve3(path, busy_screen().pixels(), colours, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  frames_counter(state, Screen::rgb_bytes);
}
BENCHMARK(BM_ScreenResolve);
BENCHMARK(BM_ScreenResolveRgba);
BENCHMARK(BM_Resolve3Path)->Arg(0)->Arg(1)->Arg(2);

// Reference: a 32-bit table and one overlapping 4-byte store per pixel.
void BM_PlainResolveLut32(benchmark::State& state) {
  const auto px = busy_screen().pixels();
  const Colours3 c = test_colours3();
  std::uint32_t lut[16];
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint8_t b[4] = {c[i][0], c[i][1], c[i][2], 0};
    std::memcpy(&lut[i], b, 4);
  }
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes + 1);
  for (auto _ : state) {
    std::uint8_t* o = rgb.data();
    for (std::uint8_t p : px) {
      std::memcpy(o, &lut[p & 15], 4);
      o += 3;
    }
    benchmark::DoNotOptimize(rgb.data());
  }
  frames_counter(state, Screen::rgb_bytes);
}

#ifdef BENCH_X86
// Reference: per 16 pixels, three table shuffles (one per channel), then each 16-byte output
// chunk assembled from the three by a shuffle each and two ors. AVX2 lanes take chunk pairs
// from broadcast loads, so no lane crossing is needed.
constexpr std::array<std::int8_t, 16> chunk_mask(int chunk, int channel) {
  std::array<std::int8_t, 16> m{};
  for (int b = 0; b < 16; ++b) {
    const int q = 16 * chunk + b;
    m[std::size_t(b)] = q % 3 == channel ? std::int8_t(q / 3) : std::int8_t(-128);
  }
  return m;
}

__attribute__((target("avx2"))) __m256i lanes(const std::array<std::int8_t, 16>& lo,
                                              const std::array<std::int8_t, 16>& hi) {
  return _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo.data())),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi.data())));
}

__attribute__((target("avx2"))) void BM_PlainResolveShuffle(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2");
    return;
  }
  const auto px = busy_screen().pixels();
  const Colours3 c = test_colours3();
  std::array<std::int8_t, 16> t[3]{};
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t i = 0; i < 16; ++i) t[k][i] = std::int8_t(c[i][k]);
  const __m256i tr = lanes(t[0], t[0]), tg = lanes(t[1], t[1]), tb = lanes(t[2], t[2]);
  // Output vector v holds chunks (0,1), (2,0 of the next 16), (1,2) of the next 16.
  const int chunk_of[3][2] = {{0, 1}, {2, 0}, {1, 2}};
  __m256i mask[3][3];
  for (int v = 0; v < 3; ++v)
    for (int ch = 0; ch < 3; ++ch)
      mask[v][ch] = lanes(chunk_mask(chunk_of[v][0], ch), chunk_mask(chunk_of[v][1], ch));
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  const __m256i low = _mm256_set1_epi8(15);
  for (auto _ : state) {
    const std::uint8_t* in = px.data();
    std::uint8_t* o = rgb.data();
    for (std::size_t i = 0; i < frame_pixels; i += 32, in += 32, o += 96) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
      const __m256i src[3] = {_mm256_setr_m128i(a, a), _mm256_setr_m128i(a, b),
                              _mm256_setr_m128i(b, b)};
      for (int v = 0; v < 3; ++v) {
        const __m256i idx = _mm256_and_si256(src[v], low);
        const __m256i r = _mm256_shuffle_epi8(_mm256_shuffle_epi8(tr, idx), mask[v][0]);
        const __m256i g = _mm256_shuffle_epi8(_mm256_shuffle_epi8(tg, idx), mask[v][1]);
        const __m256i bl = _mm256_shuffle_epi8(_mm256_shuffle_epi8(tb, idx), mask[v][2]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32 * v),
                            _mm256_or_si256(_mm256_or_si256(r, g), bl));
      }
    }
    benchmark::DoNotOptimize(rgb.data());
  }
  frames_counter(state, Screen::rgb_bytes);
}
BENCHMARK(BM_PlainResolveShuffle);
#endif

// The floor: writing the 3-byte frame at all.
void BM_MemsetFrame(benchmark::State& state) {
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  int v = 0;
  for (auto _ : state) {
    std::memset(rgb.data(), ++v & 255, rgb.size());
    benchmark::DoNotOptimize(rgb.data());
  }
  frames_counter(state, Screen::rgb_bytes);
}
BENCHMARK(BM_PlainResolveLut32);
BENCHMARK(BM_MemsetFrame);

// ---------------------------------------------------------------------------------------------
// The window's present: resolve, texture update, copy to the window, present. Argument: the
// texture format (0 RGB24 as today, 1 XRGB8888, 2 RGBA32 in memory order).
#ifdef BENCH_SDL
void BM_SdlPresent(benchmark::State& state) {
  // Video is started once and kept: some drivers do not start again within one process.
  static const bool video = [] {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  if (!video) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_XRGB8888,
                            SDL_PIXELFORMAT_RGBA32};
  const Uint32 format = formats[state.range(0)];
  SDL_Texture* t =
      r ? SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
  if (t == nullptr) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + info.name);
    const Screen& s = busy_screen();
    const int bytes = state.range(0) == 0 ? 3 : 4;
    std::vector<std::uint8_t> frame(frame_pixels * std::size_t(bytes));
    Colours4 bgrx{};
    for (std::size_t i = 0; i < 16; ++i) {
      const Rgb8 c = s.shown_colour(int(i));
      bgrx[i] = {c.b, c.g, c.r, 255};
    }
    for (auto _ : state) {
      if (state.range(0) == 0)
        s.resolve(frame);
      else if (state.range(0) == 1)
        resolve4(s.pixels(), bgrx, frame);
      else
        s.resolve_rgba(frame);
      SDL_UpdateTexture(t, nullptr, frame.data(), 640 * bytes);
      SDL_RenderClear(r);
      SDL_RenderCopy(r, t, nullptr, nullptr);
      SDL_RenderPresent(r);
    }
    frames_counter(state, frame.size());
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (w) SDL_DestroyWindow(w);
}
BENCHMARK(BM_SdlPresent)->Arg(0)->Arg(1)->Arg(2);
#endif

}  // namespace

BENCHMARK_MAIN();
