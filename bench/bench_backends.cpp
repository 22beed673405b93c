// Presenting frames: the terminal encoding and the window's present path, each beside a plain
// reference doing the least the same job needs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "surface/devices/mouse.h"
#include "surface/session/backend.h"
#include "surface/model/screen.h"
#include "surface/backends/terminal/terminal_frame.h"

namespace {

using wirekit::surface::Screen;
using wirekit::surface::TerminalFrame;

// A clipdemo-like screen: the outline, and a segment that moves between frames.
void outline(Screen& s) {
  s.set_color(4);
  s.line(100, 100, 100, 400);
  s.set_color(14);
  s.line(100, 400, 400, 400);
  s.set_color(5);
  s.line(400, 400, 400, 100);
  s.set_color(3);
  s.line(400, 100, 100, 100);
  s.set_write_mode(1);
  s.set_color(2);
}

void BM_TerminalFrame(benchmark::State& state) {
  Screen s;
  outline(s);
  TerminalFrame f;
  std::string out;
  int y = 50;
  for (auto _ : state) {
    s.line(250, 250, 50, y);  // segment on
    out.clear();
    f.encode(s, {200, 60}, out);
    s.line(250, 250, 50, y);  // and off again
    y = y >= 449 ? 50 : y + 1;
    benchmark::DoNotOptimize(out.data());
  }
}

// Reference: every cell sent every frame, nearest-pixel sampling, colours always written.
void BM_PlainTerminalFrame(benchmark::State& state) {
  Screen s;
  outline(s);
  std::string out;
  int y = 50;
  const int cols = 160, rows = 60;
  for (auto _ : state) {
    s.line(250, 250, 50, y);
    out.clear();
    out += "\x1b[H";
    char buf[64];
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const auto top = s.shown(c * 4, r * 8), bottom = s.shown(c * 4, r * 8 + 4);
        const int n = std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm\x1b[48;2;%d;%d;%dm",
                                    top.r, top.g, top.b, bottom.r, bottom.g, bottom.b);
        out.append(buf, std::size_t(n));
        out += "\xe2\x96\x80";
      }
      out += "\r\n";
    }
    s.line(250, 250, 50, y);
    y = y >= 449 ? 50 : y + 1;
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_WindowPresent(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  wirekit::surface::Settings settings;
  settings.sdl_videodriver = "dummy";
  auto window = wirekit::surface::open_window("bench", settings, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  Screen s;
  outline(s);
  const wirekit::surface::MouseDriver mouse;  // no mouse present: no cursor drawn
  for (auto _ : state) {
    s.line(250, 250, 50, 60);
    window->present(s, mouse);
  }
  window->close();
}

// Reference: the least any present must do, resolving the frame and copying it once.
void BM_PlainPresent(benchmark::State& state) {
  Screen s;
  outline(s);
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes), target(Screen::rgb_bytes);
  for (auto _ : state) {
    s.line(250, 250, 50, 60);
    s.resolve(rgb);
    std::memcpy(target.data(), rgb.data(), rgb.size());
    benchmark::DoNotOptimize(target.data());
  }
}

BENCHMARK(BM_TerminalFrame);
BENCHMARK(BM_PlainTerminalFrame);
BENCHMARK(BM_WindowPresent);
BENCHMARK(BM_PlainPresent);

}  // namespace

BENCHMARK_MAIN();
