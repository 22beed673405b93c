// Pages as an animation uses them, through the global calls on a session whose backend records
// every frame it is given, on a clock of the test's own: drawing frame N on the hidden page
// while N-1 is shown and then flipping presents only whole frames, in order; drawing on the
// shown page instead presents half-drawn ones.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "surface/graphics.h"
#include "surface/session/session.h"

namespace {

using wirekit::surface::Backend;
using wirekit::surface::Input;
using wirekit::surface::MouseDriver;
using wirekit::surface::Screen;
using Clock = std::chrono::steady_clock;

Clock::time_point fake_now{};
Clock::time_point now() { return fake_now; }

// Keeps the palette indices of every frame presented; its event wait passes the time.
class Recorder final : public Backend {
 public:
  explicit Recorder(std::vector<std::vector<std::uint8_t>>& frames) : frames_(frames) {}
  void present(const Screen& screen, const MouseDriver&) override {
    const auto shown = screen.shown_pixels();
    frames_.emplace_back(shown.begin(), shown.end());
  }
  void pump(Input, int timeout_ms) override {
    if (timeout_ms > 0) fake_now += std::chrono::milliseconds(timeout_ms);
  }
  void close() override {}
  bool shows_drawing() const override { return true; }

 private:
  std::vector<std::vector<std::uint8_t>>& frames_;
};

constexpr int frames_drawn = 20;
constexpr int bars = 8;
constexpr int bar_rows = 20;

int colour_of(int frame) { return frame % 15 + 1; }

// Frame N: eight bars of its colour, everything else 0, drawn a bar at a time.
void draw_frame(int frame) {
  clearviewport();
  setfillstyle(SOLID_FILL, colour_of(frame));
  for (int b = 0; b < bars; ++b) bar(0, b * 40, getmaxx(), b * 40 + bar_rows - 1);
}

// The colour of the whole frame `pixels` shows (0: the blank page), or nullopt when it shows
// none whole.
std::optional<int> whole_frame(const std::vector<std::uint8_t>& pixels) {
  const std::uint8_t colour = pixels[0];
  for (int y = 0; y < 350; ++y) {
    const bool in_bar = y % 40 < bar_rows && y / 40 < bars;
    for (int x = 0; x < 640; ++x)
      if (pixels[std::size_t(y) * 640 + std::size_t(x)] != (in_bar ? colour : 0)) return std::nullopt;
  }
  return colour;
}

struct Presents {
  int count = 0, whole = 0, half_drawn = 0;
  bool in_order = true;
};

Presents animate(bool flip) {
  std::vector<std::vector<std::uint8_t>> frames;
  wirekit::surface::Settings settings;
  settings.speed = 100000;  // a bar is 1,600 pixels of fill: 16 ms, about a present each
  wirekit::surface::session().open(std::make_unique<Recorder>(frames), settings, now);
  setgraphmode(VGAMED);
  EXPECT_EQ(graphresult(), grOk);
  int page = 1;
  for (int frame = 0; frame < frames_drawn; ++frame) {
    if (flip) setactivepage(page);
    draw_frame(frame);
    if (flip) setvisualpage(page);
    page = 1 - page;
  }
  closegraph();
  Presents p;
  int last = 0;
  for (const auto& f : frames) {
    ++p.count;
    const auto colour = whole_frame(f);
    if (!colour) {
      ++p.half_drawn;
      continue;
    }
    ++p.whole;
    if (*colour == 0) continue;
    // Colours repeat after 15 frames: the first frame at or after the last one seen.
    int frame = last;
    while (colour_of(frame) != *colour) ++frame;
    p.in_order = p.in_order && frame >= last;
    last = frame;
  }
  return p;
}

TEST(PageFlip, EveryPresentedFrameIsWholeWhenDrawnOnTheHiddenPage) {
  const Presents p = animate(true);
  EXPECT_GE(p.count, frames_drawn) << "too few presents to tell";
  EXPECT_EQ(p.half_drawn, 0) << "of " << p.count << " presents";
  EXPECT_GE(p.whole, frames_drawn / 2);
  EXPECT_TRUE(p.in_order);
}

// The same animation on one page: the check above would see half-drawn frames.
TEST(PageFlip, DrawingOnTheShownPagePresentsHalfDrawnFrames) {
  const Presents p = animate(false);
  EXPECT_GE(p.count, frames_drawn);
  EXPECT_GT(p.half_drawn, frames_drawn / 2) << "of " << p.count << " presents";
}

}  // namespace
