// The session: which backend the settings choose, and how it presents and waits for keys, on a
// backend and a clock of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "surface/conio.h"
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
  std::function<void(Input)> on_pump;

  void present(const Screen& s, const MouseDriver&) override {
    log_.presents.push_back(fake_now);
    int n = 0;
    for (auto p : s.pixels()) n += p != 0;
    log_.lit.push_back(n);
  }
  void pump(Input input, int timeout_ms) override {
    if (on_pump) on_pump(input);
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
      {"absent", available<false>, open_one<1, true>, false, true, "the void"},
      {"seen", available<true>, open_one<2, false>, false, true, "a glimpse"},
      {"plain", available<true>, open_one<3, true>, false, true, "the plain"},
      {"quiet", available<true>, open_one<4, true>, true},
  };
  const BackendEntry without_plain[] = {
      {"absent", available<false>, open_one<1, true>, false, true, "the void"},
      {"seen", available<true>, open_one<2, false>, false, true, "a glimpse"},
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

// Messages name the backends this build has, from the table: a native build has no web page.
TEST(OpenBackend, NamesListTheBackendsThisBuildHas) {
  const auto entry = [](const char* name, bool built) {
    return BackendEntry{name, available<true>, open_one<1, true>, false, built};
  };
  const BackendEntry table[] = {entry("a", true), entry("b", false), entry("c", true),
                                entry("d", true)};
  const std::span<const BackendEntry> all(table);
  EXPECT_EQ(backend_names(all), "a, c or d");
  EXPECT_EQ(backend_names(all.first(3)), "a or c");
  EXPECT_EQ(backend_names(all.first(2)), "a");
  EXPECT_EQ(backend_names(all.subspan(1, 1)), "");
  const std::string native = backend_names();
  EXPECT_EQ(native.find("web"), std::string::npos) << native;
  EXPECT_TRUE(native.starts_with("window, terminal") || native.starts_with("terminal")) << native;
  EXPECT_TRUE(native.ends_with("terminal or headless")) << native;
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

// Frames nest, but the count stops at its deepest: past it, one endframe fewer than the
// beginframes ends them all, and that endframe presents.
TEST_F(SessionOnFakes, FrameNestingStopsCountingAtItsDeepest) {
  open(0);
  for (int i = 0; i < Session::deepest_frame + 2; ++i) session_.begin_frame();
  session_.screen.line(0, 0, 9, 9);
  session_.drew(10);
  const std::size_t before = log_.presents.size();
  for (int i = 0; i < Session::deepest_frame - 1; ++i) session_.end_frame();
  EXPECT_EQ(log_.presents.size(), before) << "presented inside a frame";
  session_.end_frame();
  EXPECT_EQ(log_.presents.size(), before + 1);
}

// A fast mouse sends hundreds of motion events a second while the program waits for a key:
// the cursor is presented with them at most 60 times a second, and it does keep moving.
TEST_F(SessionOnFakes, PointerMotionWhileWaitingIsPresentedAtTheFrameRate) {
  open(200000);
  int moves = 0;
  backend_->on_pump = [&](Input input) {
    fake_now += std::chrono::milliseconds(1);  // one motion event a millisecond
    input.mouse.pointer_moved(moves % 600, 100);
    if (++moves == 2000) input.keys.push('x');
  };
  const auto start = fake_now;
  EXPECT_EQ(session_.getch(), 'x');
  const double elapsed = seconds_since(start);
  EXPECT_GE(elapsed, 2.0);
  EXPECT_LE(double(log_.presents.size()), elapsed * 60 + 2);
  EXPECT_GE(double(log_.presents.size()), elapsed * 60 / 2) << "the cursor must keep moving";
}

// Standard input replaced by a pipe for the life of a test, so that the test types the keys
// that the headless backend and the console read.
class TypedInput {
 public:
  TypedInput() {
    saved_ = dup(STDIN_FILENO);
    if (pipe(pipe_) == 0) dup2(pipe_[0], STDIN_FILENO);
  }
  ~TypedInput() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    close(pipe_[0]);
    close(pipe_[1]);
  }
  TypedInput(const TypedInput&) = delete;
  TypedInput& operator=(const TypedInput&) = delete;
  bool ready() const { return saved_ >= 0 && pipe_[1] >= 0; }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

 private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
};

void open_headless(int driver = DETECT, int mode = 0) {
  int d = driver, m = mode;
  initgraph(&d, &m, "");
  ASSERT_EQ(graphresult(), grOk);
}

// What a session reads keys with starts afresh with graphics and without them: the start of an
// escape sequence read before closegraph goes with the keys that wait and never joins what is
// read after it ("\x1b[" then "A" gives 'A', never Up).
TEST(SessionRestart, KeysReadAfterClosegraphOrInitgraphNeverFinishAnEarlierSequence) {
  setenv("WIREKIT_SURFACE", "headless", 1);
  unsetenv("WIREKIT_KEYS");
  unsetenv("WIREKIT_SNAPSHOT");
  struct Case { const char* name; bool graphics_before, graphics_after; };
  const Case cases[] = {{"graphics, closegraph, graphics", true, true},
                        {"graphics, closegraph, none", true, false},
                        {"none, initgraph, graphics", false, true}};
  for (const Case& c : cases) {
    TypedInput input;
    ASSERT_TRUE(input.ready());
    if (c.graphics_before) open_headless();
    input.type("\x1b[");
    EXPECT_FALSE(kbhit()) << c.name;  // the start of a sequence, held for its rest
    closegraph();
    if (c.graphics_after) open_headless();
    input.type("A");
    std::string keys;
    while (kbhit()) keys += std::to_string(getch()) + " ";
    EXPECT_EQ(keys, "65 ") << c.name;
    closegraph();
  }
}

// The mode is the session's: closegraph then initgraph opens the mode asked for, whatever the
// last one set, while the driver last opened still answers getmaxmode after closegraph.
TEST(SessionRestart, InitgraphAfterClosegraphOpensTheModeAskedFor) {
  setenv("WIREKIT_SURFACE", "headless", 1);
  setenv("WIREKIT_KEYS", "", 1);
  open_headless(EGA, EGAHI);
  setgraphmode(EGALO);
  EXPECT_EQ(getgraphmode(), EGALO);
  closegraph();
  EXPECT_EQ(getmaxmode(), EGAHI);  // of the driver last opened
  open_headless();
  EXPECT_EQ(getgraphmode(), VGAHI);
  EXPECT_EQ(getmaxmode(), VGAHI);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_STREQ(getmodename(VGAHI), "640 x 480 VGA");
  closegraph();
}

}  // namespace
