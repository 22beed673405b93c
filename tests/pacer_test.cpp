// Pacing on a clock of the test's own: drawing at an emulated speed, presents at most about 60
// a second (fewer when presenting is slow), and at full speed presents from the drawing calls.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "surface/devices/mouse.h"
#include "surface/session/backend.h"
#include "surface/session/pacer.h"
#include "surface/model/screen.h"

namespace {

using wirekit::surface::Backend;
using wirekit::surface::Input;
using wirekit::surface::KeyQueue;
using wirekit::surface::MouseDriver;
using wirekit::surface::Pacer;
using wirekit::surface::Screen;
using Clock = std::chrono::steady_clock;

// The time every pacer of these tests reads; only the test and its backend move it.
Clock::time_point fake_now{};
Clock::time_point now() { return fake_now; }
void advance(std::chrono::microseconds d) { fake_now += d; }
double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(fake_now - t).count();
}

// Waiting passes the time asked for; each present takes `present_cost` and records when it came
// and how many pixels were lit.
class FakeBackend : public Backend {
 public:
  std::chrono::microseconds present_cost{0};
  std::vector<Clock::time_point> presents;
  std::vector<int> lit;
  int waits = 0;

  void present(const Screen& s, const MouseDriver&) override {
    presents.push_back(fake_now);
    int n = 0;
    for (auto p : s.pixels()) n += p != 0;
    lit.push_back(n);
    advance(present_cost);
  }
  void pump(Input, int timeout_ms) override {
    if (timeout_ms > 0) {
      ++waits;
      advance(std::chrono::milliseconds(timeout_ms));
    }
  }
  void close() override {}
  bool shows_drawing() const override { return true; }

  // The shortest time between two presents, in seconds.
  double shortest_gap() const {
    double gap = 1e9;
    for (std::size_t i = 1; i < presents.size(); ++i)
      gap = std::min(gap, std::chrono::duration<double>(presents[i] - presents[i - 1]).count());
    return gap;
  }
};

TEST(Pacer, DrawingTakesItsEmulatedTimeWaitingInThePumpAndPresentsAtSixtyASecond) {
  Screen screen;
  FakeBackend backend;
  KeyQueue keys;
  MouseDriver mouse;
  Pacer pacer(200000, now);
  const auto start = fake_now;
  for (int i = 0; i < 300; ++i) {
    screen.line(0, i, 199, i);  // 200 pixels, and a change to present
    pacer.drew(200, backend, screen, {keys, mouse});
  }
  // 60,000 pixels at 200,000 a second: 0.3 s, give or take the last wait's slack.
  EXPECT_NEAR(seconds_since(start), 0.3, 0.005);
  EXPECT_GT(backend.waits, 0);
  EXPECT_NEAR(double(backend.presents.size()), 0.3 * 60, 2);
  EXPECT_GE(backend.shortest_gap(), 0.0166);
}

// A present that takes longer than a frame (a loaded machine, a sanitizer build, a terminal that
// reads slowly) holds the next one back by its own length, so drawing keeps its pace.
TEST(Pacer, SlowPresentsAreSpacedOutSoDrawingKeepsItsPace) {
  Screen screen;
  FakeBackend backend;
  backend.present_cost = std::chrono::milliseconds(40);
  KeyQueue keys;
  MouseDriver mouse;
  Pacer pacer(400000, now);
  const auto start = fake_now;
  for (int i = 0; i < 500; ++i) {
    screen.line(0, i % 480, 199, i % 480);
    pacer.drew(200, backend, screen, {keys, mouse});
  }
  const double elapsed = seconds_since(start);
  EXPECT_LT(elapsed, 0.25 * 2.2);  // 0.25 s of drawing, presents at most about as long again
  EXPECT_GE(backend.presents.size(), 2u);
  EXPECT_GE(backend.shortest_gap(), 0.080);  // 40 ms of presenting, then 40 ms held back
}

// At full speed nothing waits, and presents still come from the drawing calls, at the frame
// rate: a program that draws a whole picture, clears it and polls the keyboard (as clipdemo
// does) is seen drawing, not only the cleared screen of each poll.
TEST(Pacer, MaxSpeedPresentsFromDrawingCallsAtTheFrameRateAndNeverWaits) {
  Screen screen;
  FakeBackend backend;
  KeyQueue keys;
  MouseDriver mouse;
  Pacer pacer(0, now);
  const auto start = fake_now;
  for (int cycle = 0; cycle < 100; ++cycle) {
    for (int y = 0; y < 480; ++y) {  // 480 lines of 10 us each: 4.8 ms a cycle
      advance(std::chrono::microseconds(10));
      screen.line(0, y, 639, y);
      pacer.drew(640, backend, screen, {keys, mouse});
    }
    screen.clear();
    pacer.drew(0, backend, screen, {keys, mouse});
    pacer.present_if_due(backend, screen, mouse);  // the program polls the keyboard
  }
  EXPECT_EQ(backend.waits, 0);
  const double elapsed = seconds_since(start);
  EXPECT_LE(double(backend.presents.size()), elapsed * 60 + 1);
  EXPECT_GE(double(backend.presents.size()), elapsed * 60 - 2);
  int showing_drawing = 0;
  for (int n : backend.lit) showing_drawing += n > 0;
  EXPECT_GE(showing_drawing, int(backend.presents.size()) * 8 / 10)
      << "most presents must show drawing, not the cleared screen";
}

TEST(Pacer, UnchangedScreensAreNotPresentedAgainAndTheNextDueTimeIsKnown) {
  Screen screen;
  FakeBackend backend;
  KeyQueue keys;
  MouseDriver mouse;
  Pacer pacer(0, now);
  pacer.drew(1000, backend, screen, {keys, mouse});
  ASSERT_EQ(backend.presents.size(), 1u);
  EXPECT_EQ(pacer.ms_until_due(screen, mouse), -1);  // all shown
  for (int i = 0; i < 1000; ++i) pacer.drew(1000, backend, screen, {keys, mouse});
  pacer.flush(backend, screen, mouse);
  EXPECT_EQ(backend.presents.size(), 1u);
  screen.put_pixel(1, 1, 1);
  EXPECT_EQ(pacer.ms_until_due(screen, mouse), 17);  // a frame after the first present
  advance(std::chrono::milliseconds(10));
  EXPECT_EQ(pacer.ms_until_due(screen, mouse), 7);
  pacer.present_if_due(backend, screen, mouse);
  EXPECT_EQ(backend.presents.size(), 1u);  // not yet due
  pacer.flush(backend, screen, mouse);
  EXPECT_EQ(backend.presents.size(), 2u);  // a flush does not wait for the frame
  EXPECT_EQ(pacer.ms_until_due(screen, mouse), -1);
}

}  // namespace
