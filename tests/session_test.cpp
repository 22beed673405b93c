// The session: which backend the settings choose, and how it presents and waits for keys, on a
// backend and a clock of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "surface/graphics.h"
#include "surface/devices/mouse.h"
#include "surface/session/session.h"

namespace {

using namespace wirekit::surface;
using Clock = std::chrono::steady_clock;
using Outcome = OpenedBackend::Outcome;

Clock::time_point fake_now{};
Clock::time_point now() { return fake_now; }
double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(fake_now - t).count();
}

// Presents are recorded with the lit pixels they showed; each wait in the pump passes its
// time, and `on_pump` stands for the events that arrive meanwhile.
class FakeBackend final : public Backend {
 public:
  struct Log {
    std::vector<Clock::time_point> presents;
    std::vector<int> lit;
  };
  explicit FakeBackend(Log& log) : log_(log) {}
  std::function<void(KeyQueue&)> on_pump;

  void present(const Screen& s) override {
    log_.presents.push_back(fake_now);
    int n = 0;
    for (auto p : s.pixels()) n += p != 0;
    log_.lit.push_back(n);
  }
  void pump(KeyQueue& keys, int timeout_ms) override {
    if (on_pump) on_pump(keys);
    if (timeout_ms > 0) fake_now += std::chrono::milliseconds(timeout_ms);
  }
  void close() override {}
  bool shows_drawing() const override { return true; }
  bool has_mouse() const override { return true; }

 private:
  Log& log_;
};

// A table of backends that record which of them were asked to open.
std::vector<int> asked;
template <bool Available>
bool available(const Settings&, std::string* why_not) {
  if (!Available && why_not != nullptr) *why_not = "gone";
  return Available;
}
template <int Id, bool Opens>
std::unique_ptr<Backend> open_one(const char*, const Settings&, std::string* error) {
  asked.push_back(Id);
  if (!Opens) {
    *error = "cannot";
    return nullptr;
  }
  static FakeBackend::Log log;
  return std::make_unique<FakeBackend>(log);
}

TEST(OpenBackend, NamedEntriesOpenWhenNamedInAnyCaseAndTheBestAvailableOtherwise) {
  // 1 is not available here ("gone"); 2 says it is available but does not open ("cannot": a
  // window whose display does not answer); 3 opens; 4 opens but is chosen only when named.
  const BackendEntry table[] = {
      {"absent", available<false>, open_one<1, true>, false, "the void"},
      {"seen", available<true>, open_one<2, false>, false, "a glimpse"},
      {"plain", available<true>, open_one<3, true>, false, "the plain"},
      {"quiet", available<true>, open_one<4, true>, true},
  };
  const BackendEntry without_plain[] = {
      {"absent", available<false>, open_one<1, true>, false, "the void"},
      {"seen", available<true>, open_one<2, false>, false, "a glimpse"},
      {"quiet", available<true>, open_one<4, true>, true},
  };
  const std::string headless = "set WIREKIT_SURFACE=headless to run without a display";
  struct Case {
    const char* surface;
    std::span<const BackendEntry> entries;
    Outcome outcome;
    std::vector<int> asked;  // the entries asked to open, in order
    std::string failure;     // what open_failure says
  };
  const Case cases[] = {
      {"", table, Outcome::opened, {2, 3}, ""},
      {"quiet", table, Outcome::opened, {4}, ""},
      {"QUIET", table, Outcome::opened, {4}, ""},
      {"Plain", table, Outcome::opened, {3}, ""},
      {"absent", table, Outcome::opened, {1}, ""},  // named: asked even when it seems unavailable
      // Named and failed: why, then what the automatic choice would open instead.
      {"seen", table, Outcome::cannot_open, {2},
       "The seen surface cannot open here: cannot; unset WIREKIT_SURFACE to use the plain, or " +
           headless},
      {"Seen", without_plain, Outcome::cannot_open, {2},
       "The seen surface cannot open here: cannot; " + headless},
      {"printer", table, Outcome::unknown_name, {}, ""},
      {"", without_plain, Outcome::none_available, {2},
       "No display found; absent: gone; seen: cannot; " + headless},
  };
  for (const Case& c : cases) {
    asked.clear();
    Settings settings;
    settings.surface = c.surface;
    const OpenedBackend opened = open_backend(settings, "test", c.entries);
    EXPECT_EQ(opened.outcome, c.outcome) << "WIREKIT_SURFACE=" << c.surface;
    EXPECT_EQ(opened.backend != nullptr, c.outcome == Outcome::opened) << c.surface;
    EXPECT_EQ(asked, c.asked) << c.surface;
    EXPECT_EQ(open_failure(opened, settings, c.entries), c.failure) << c.surface;
    if (c.outcome == Outcome::cannot_open) {
      EXPECT_EQ(opened.error, "cannot");
    }
  }
}

TEST(OpenBackend, HeadlessIsChosenOnlyWhenNamed) {
  for (const BackendEntry& e : backends())
    EXPECT_EQ(e.only_when_named, std::string(e.name) == "headless") << e.name;
}

class SessionOnFakes : public ::testing::Test {
 protected:
  void open(double speed) {
    Settings settings;
    settings.speed = speed;
    auto backend = std::make_unique<FakeBackend>(log_);
    backend_ = backend.get();
    session_.open(std::move(backend), settings, now);
  }
  void TearDown() override { session_.close(); }

  FakeBackend::Log log_;
  FakeBackend* backend_ = nullptr;
  Session session_;
};

// clipdemo at full speed: each cycle draws its picture, clears the screen and polls the
// keyboard. The presents must show the drawing, not only the cleared screen of each poll.
TEST_F(SessionOnFakes, AtFullSpeedAPollingProgramIsSeenDrawing) {
  open(0);
  const auto start = fake_now;
  for (int cycle = 0; cycle < 100 && !session_.kbhit(); ++cycle) {
    for (int y = 0; y < 480; ++y) {
      fake_now += std::chrono::microseconds(10);
      session_.screen.line(0, y, 639, y);
      session_.drew(640);
    }
    session_.screen.clear();
    session_.drew(0);
  }
  int showing = 0;
  for (int n : log_.lit) showing += n > 0;
  EXPECT_GE(double(log_.presents.size()), seconds_since(start) * 60 - 2);
  EXPECT_GE(showing, int(log_.presents.size()) * 8 / 10) << "presents showing any drawing";
}

// The global calls draw straight on the screen of the global session alone: a session of the
// test's own, open and unpaced in a held frame, is never theirs.
TEST_F(SessionOnFakes, GlobalLinesNeverDrawOnAnotherSession) {
  closegraph();
  open(0);
  session_.begin_frame();
  line(0, 0, 9, 9);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  session_.end_frame();
  for (auto p : session_.screen.pixels()) ASSERT_EQ(p, 0);
}

// A fast mouse sends hundreds of motion events a second while the program waits for a key:
// the cursor is presented with them at most 60 times a second, and it does keep moving.
TEST_F(SessionOnFakes, PointerMotionWhileWaitingIsPresentedAtTheFrameRate) {
  open(200000);
  int moves = 0;
  backend_->on_pump = [&](KeyQueue& keys) {
    fake_now += std::chrono::milliseconds(1);  // one motion event a millisecond
    mouse_driver().pointer_moved(moves % 600, 100);
    if (++moves == 2000) keys.push('x');
  };
  const auto start = fake_now;
  EXPECT_EQ(session_.getch(), 'x');
  const double elapsed = seconds_since(start);
  EXPECT_GE(elapsed, 2.0);
  EXPECT_LE(double(log_.presents.size()), elapsed * 60 + 2);
  EXPECT_GE(double(log_.presents.size()), elapsed * 60 / 2) << "the cursor must keep moving";
}

}  // namespace
