// A recording of a run in the window: timed by the real clock of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/gif.h"
#include "tests/support/run.h"
#include "tests/support/xserver.h"

namespace {

namespace fs = std::filesystem;

class RecordedWindow : public wirekit::test::XvfbTest {};

TEST_F(RecordedWindow, APacedRunIsTimedByTheRunsOwnClock) {
  const fs::path dir = wirekit::test::fresh_dir("recorded_window");
  const auto r = wirekit::test::run(PROBE_PATH, {{"WIREKIT_SURFACE", "window"},
                                                 {"DISPLAY", x_.name()},
                                                 {"WIREKIT_KEYS", "0"},
                                                 {"ASAN_OPTIONS", wirekit::test::no_leak_check},
                                                 {"WIREKIT_RECORD", (dir / "run.gif").string()}},
                                    "", "steps");
  ASSERT_EQ(r.status, 0) << r.err;
  long long ms = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "stepped %lld", &ms), 1) << r.out;
  wirekit::test::Animation anim;
  std::string error;
  ASSERT_TRUE(wirekit::test::read_gif(dir / "run.gif", &anim, &error)) << error;
  // The first frame (the probe's frame, before the first square) lasts from the opening of the
  // window, which the program's clock does not see; from the first square to the closing, the
  // recording's time is the steps' own.
  std::size_t first = 0;  // the frame that shows the first square, at (5, 5)
  while (first < anim.frames.size() && anim.frames[first].rgb[(5 * 640 + 5) * 3 + 2] == 0) ++first;
  ASSERT_LT(first, anim.frames.size());
  int steps_cs = 0;
  for (std::size_t i = first; i < anim.delays_cs.size(); ++i) steps_cs += anim.delays_cs[i];
  EXPECT_NEAR(steps_cs * 10.0, static_cast<double>(ms), 0.1 * static_cast<double>(ms));
}

}  // namespace
