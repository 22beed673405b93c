// Pages as an animation uses them, seen through a backend that records every frame it is
// given: drawing frame N on the hidden page while N-1 is shown and then flipping presents
// only whole frames, in order; drawing on the shown page instead presents half-drawn ones.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "surface/backend.h"
#include "surface/pacer.h"
#include "surface/screen.h"

namespace {

using wirekit::surface::Backend;
using wirekit::surface::KeyQueue;
using wirekit::surface::Pacer;
using wirekit::surface::Screen;

// Keeps the palette indices of every frame presented.
class Recorder final : public Backend {
 public:
  std::vector<std::vector<std::uint8_t>> frames;
  void present(const Screen& screen) override {
    const auto shown = screen.shown_pixels();
    frames.emplace_back(shown.begin(), shown.end());
  }
  // The event wait of a real backend: nothing comes, the time passes.
  void pump(KeyQueue&, int timeout_ms) override {
    if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  }
  void close() override {}
  bool shows_drawing() const override { return true; }
};

constexpr int frames_drawn = 16;
constexpr int bars = 8;
constexpr int bar_rows = 20;

int colour_of(int frame) { return frame % 15 + 1; }

// Frame N: eight bars of its colour, everything else 0, drawn a bar at a time, each paced.
void draw_frame(Screen& s, Pacer& pacer, Recorder& r, KeyQueue& keys, int frame) {
  s.clear();
  pacer.drew(1000, r, s, keys);
  s.set_fill_style(1, colour_of(frame));
  for (int b = 0; b < bars; ++b) {
    const int top = b * 40;
    s.bar(0, top, Screen::width - 1, top + bar_rows - 1);
    pacer.drew(4000, r, s, keys);  // 4 ms at the pace below
  }
}

// Which whole frame `pixels` shows (-1: the blank page before the first), or nullopt when it
// shows none whole.
std::optional<int> whole_frame(const std::vector<std::uint8_t>& pixels) {
  const std::uint8_t first_bar = pixels[0];
  for (int y = 0; y < 350; ++y) {
    const bool in_bar = y % 40 < bar_rows && y / 40 < bars;
    const std::uint8_t want = in_bar ? first_bar : 0;
    for (int x = 0; x < Screen::width; x += 7)
      if (pixels[std::size_t(y) * Screen::width + std::size_t(x)] != want) return std::nullopt;
  }
  if (first_bar == 0) return -1;
  return first_bar;  // a colour; the caller maps it back to frames
}

struct Presents {
  int presents = 0, whole = 0, half_drawn = 0;
  bool in_order = true;
};

Presents animate(bool flip) {
  Screen s;
  EXPECT_EQ(s.set_mode({640, 350, 2}, 7292, 10000), wirekit::surface::Outcome::ok);
  Recorder r;
  KeyQueue keys;
  Pacer pacer(1'000'000);
  for (int frame = 0; frame < frames_drawn; ++frame) {
    if (flip) s.set_active_page(1 - s.visual_page());
    draw_frame(s, pacer, r, keys, frame);
    if (flip) s.set_visual_page(s.active_page());
    pacer.drew(0, r, s, keys);
  }
  pacer.flush(r, s);
  Presents run;
  int last = -1;
  for (const auto& f : r.frames) {
    ++run.presents;
    const auto w = whole_frame(f);
    if (!w) {
      ++run.half_drawn;
      continue;
    }
    ++run.whole;
    if (*w == -1) continue;
    // Colours repeat after 15 frames: the first frame at or after the last one seen.
    int frame = last < 0 ? 0 : last;
    while (colour_of(frame) != *w) ++frame;
    run.in_order = run.in_order && frame >= last;
    last = frame;
  }
  return run;
}

TEST(PageFlip, EveryPresentedFrameIsWholeWhenDrawnOnTheHiddenPage) {
  const Presents run = animate(true);
  EXPECT_GE(run.presents, frames_drawn) << "too few presents to tell";
  EXPECT_EQ(run.half_drawn, 0) << "of " << run.presents << " presents";
  EXPECT_TRUE(run.in_order);
}

// The same animation on one page: the check above would see half-drawn frames.
TEST(PageFlip, DrawingOnTheShownPagePresentsHalfDrawnFrames) {
  const Presents run = animate(false);
  EXPECT_GE(run.presents, frames_drawn);
  EXPECT_GT(run.half_drawn, 0) << "of " << run.presents << " presents";
}

}  // namespace
