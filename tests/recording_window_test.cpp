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
  int total_cs = 0;
  for (const int d : anim.delays_cs) total_cs += d;
  // The recording runs from the opening to the closing of graphics: the steps' own time and a
  // little before and after.
  EXPECT_NEAR(total_cs * 10.0, static_cast<double>(ms), 0.1 * static_cast<double>(ms));
}

}  // namespace
