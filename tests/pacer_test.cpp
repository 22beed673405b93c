// Pacing: drawing at an emulated speed, presents at most about 60 a second, and WIREKIT_SPEED.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "surface/backend.h"
#include "surface/pacer.h"
#include "surface/screen.h"

namespace {

using wirekit::surface::Backend;
using wirekit::surface::KeyQueue;
using wirekit::surface::Pacer;
using wirekit::surface::Screen;

class CountingBackend : public Backend {
 public:
  int presents = 0;
  int waits = 0;
  void present(const Screen&) override { ++presents; }
  void pump(KeyQueue&, int timeout_ms) override {
    if (timeout_ms > 0) {
      ++waits;
      std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    }
  }
  void close() override {}
  bool shows_drawing() const override { return true; }
};

TEST(Pacer, SpeedSettingIsPixelsPerSecondOrMax) {
  EXPECT_EQ(Pacer::parse_speed(""), Pacer::default_speed);
  EXPECT_EQ(Pacer::parse_speed("max"), 0.0);
  EXPECT_EQ(Pacer::parse_speed("50000"), 50000.0);
  EXPECT_EQ(Pacer::parse_speed("2.5e5"), 250000.0);
  for (const char* bad : {"0", "-3", "fast", "12px", "nan", "inf"})
    EXPECT_FALSE(Pacer::parse_speed(bad)) << bad;
}

// Drawing 60,000 pixels at 200,000 a second cannot end before 0.3 s of real time has passed,
// and waiting happens in the backend's pump (where events are served), not by spinning.
TEST(Pacer, DrawingWaitsForItsEmulatedTimeAndPresentsAtMostSixtyTimesASecond) {
  Screen screen;
  CountingBackend backend;
  KeyQueue keys;
  Pacer pacer(200000);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; ++i) {
    screen.line(0, i, 199, i);  // 200 pixels, and a change to present
    pacer.drew(200, backend, screen, keys);
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(elapsed, 0.28);
  EXPECT_GT(backend.waits, 0);
  EXPECT_GE(backend.presents, 1);
  EXPECT_LE(backend.presents, int(elapsed * 60) + 2);
}

// A present that takes longer than a frame (a loaded machine, a sanitizer build, a terminal that
// reads slowly) must not be repeated on every drawing call: drawing 100,000 pixels at 400,000 a
// second still ends in about its emulated quarter second plus presents that take at most about
// half the time.
TEST(Pacer, SlowPresentsAreSpacedOutSoDrawingKeepsItsPace) {
  struct SlowBackend final : CountingBackend {
    void present(const Screen& s) override {
      CountingBackend::present(s);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  };
  Screen screen;
  SlowBackend backend;
  KeyQueue keys;
  Pacer pacer(400000);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 500; ++i) {
    screen.line(0, i % 480, 199, i % 480);
    pacer.drew(200, backend, screen, keys);
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(elapsed, 1.5);
  EXPECT_GE(backend.presents, 2);
  EXPECT_LE(backend.presents * 0.040, elapsed * 0.6 + 0.040);
}

TEST(Pacer, MaxSpeedNeverWaitsAndUnchangedScreensAreNotPresentedAgain) {
  Screen screen;
  CountingBackend backend;
  KeyQueue keys;
  Pacer pacer(0);
  for (int i = 0; i < 100000; ++i) pacer.drew(1000, backend, screen, keys);
  EXPECT_EQ(backend.waits, 0);
  EXPECT_EQ(backend.presents, 1);  // the first frame; nothing changed after it
  pacer.flush(backend, screen);
  EXPECT_EQ(backend.presents, 1);
  screen.put_pixel(1, 1, 1);
  pacer.flush(backend, screen);
  EXPECT_EQ(backend.presents, 2);
}

}  // namespace
