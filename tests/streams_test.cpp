// The standard streams on the console, from outside a program of the era: what it writes
// with printf, puts, putchar, std::cout, write(1) and to standard error is drawn on the
// graphics screen in order with its drawing and still reaches the real streams headless;
// standard input is read and echoed; nothing is lost however the program ends; and where no
// screen can open, the streams are the real ones.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/golden.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

using wirekit::test::fresh_dir;
using wirekit::test::load;
using wirekit::test::matches_golden;
using wirekit::test::run;

constexpr const char* probe = STREAMS_PROBE_PATH;

struct Headless {
  std::filesystem::path dir;
  wirekit::test::RunResult result;
};

Headless run_headless(const std::string& what, const std::string& input = {},
                      std::map<std::string, std::string> env = {}) {
  Headless h{fresh_dir("streams-" + what), {}};
  env.emplace("WIREKIT_SURFACE", "headless");
  env.emplace("WIREKIT_SNAPSHOT", h.dir.string());
  h.result = run(probe, env, input, what);
  return h;
}

TEST(ConsoleStreams, EveryWayOfWritingIsDrawnInOrderWithTheDrawingAndStillWrittenOut) {
  const Headless h = run_headless("graphics");
  EXPECT_EQ(h.result.status, 0);
  EXPECT_EQ(h.result.out, "printf 42\nputs\nc\ncout 7\nwrite\ntab\tbs\b!\n");
  EXPECT_EQ(h.result.err, "stderr\ncerr\n");
  // Light grey text in the 8x16 font; the text written after the box was drawn paints its
  // cells black over the box's line.
  EXPECT_TRUE(matches_golden(load(h.dir / "frame-0001.png"), "streams-graphics"));
}

TEST(ConsoleStreams, TextModeTakesTheSameWritesIntoItsCells) {
  const Headless h = run_headless("text");
  EXPECT_EQ(h.result.status, 0);
  EXPECT_EQ(h.result.out, "printf 1\ncout 2\nwrite 3\nno newline");
  EXPECT_TRUE(matches_golden(load(h.dir / "frame-0001.png"), "streams-text"));
}

TEST(ConsoleStreams, TheEgaModeWritesIn8x14AndScrollsAtItsTwentyFifthRow) {
  const Headless h = run_headless("ega");
  EXPECT_EQ(h.result.status, 0);
  std::string expected;
  for (int i = 1; i <= 27; ++i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(h.result.out, expected + "last");
  EXPECT_TRUE(matches_golden(load(h.dir / "frame-0001.png"), "streams-ega"));
}

TEST(ConsoleStreams, APromptWithoutANewlineShowsBeforeTheAnswerIsReadAndEchoed) {
  // A recorded run reads its standard input just as one that is not.
  for (const bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "recorded" : "not recorded");
    std::map<std::string, std::string> env;
    if (recorded) env["WIREKIT_RECORD"] = (fresh_dir("streams-prompt-gif") / "run.gif").string();
    const Headless h = run_headless("prompt", "Ada\n36\n", env);
    EXPECT_EQ(h.result.status, 0);
    // The real output holds only what the program wrote; the screen shows the echo as well.
    EXPECT_EQ(h.result.out, "Name? Age? Hello, Ada (36)!\n");
    EXPECT_TRUE(matches_golden(load(h.dir / "frame-0001.png"), "streams-prompt"));
  }
}

TEST(ConsoleStreams, TheEndOfInputIsTheEndOfFileForScanf) {
  const Headless h = run_headless("prompt", "Bo");
  EXPECT_EQ(h.result.status, 0);
  EXPECT_EQ(h.result.out, "Name? Age? Hello, Bo (-1)!\n");
}

TEST(ConsoleStreams, MegabytesWrittenBeforeAnyCallNeitherBlockNorGetLost) {
  const Headless h = run_headless("flood");
  EXPECT_EQ(h.result.status, 0);
  ASSERT_EQ(h.result.out.size(), 32768u * 64 + 5);
  EXPECT_EQ(h.result.out.substr(h.result.out.size() - 5), "done\n");
  // The screen ends as if every line had been drawn: the last of them above "done".
  EXPECT_TRUE(matches_golden(load(h.dir / "frame-0001.png"), "streams-flood"));
}

TEST(ConsoleStreams, WhatTheDescriptorsHeldReachesTheRealStreamsWhenTheProgramAborts) {
  const Headless h = run_headless("abort");
  EXPECT_EQ(h.result.status, -1);
  EXPECT_EQ(h.result.out, "before abort\n");
  EXPECT_EQ(h.result.err, "on stderr\n");
}

TEST(ConsoleStreams, ConsoleOffLeavesTheStreamsAlone) {
  const Headless h = run_headless("graphics", {}, {{"WIREKIT_CONSOLE", "off"}});
  EXPECT_EQ(h.result.status, 0);
  EXPECT_EQ(h.result.out, "printf 42\nputs\nc\ncout 7\nwrite\ntab\tbs\b!\n");
  const auto shot = load(h.dir / "frame-0001.png");
  for (int y = 0; y < 64; ++y)  // the first four text rows are empty: only the box is drawn
    for (int x = 0; x < 640; ++x) {
      const std::size_t at = (std::size_t(y) * 640 + std::size_t(x)) * 3;
      ASSERT_EQ(shot.rgb[at] | shot.rgb[at + 1] | shot.rgb[at + 2], 0) << x << ", " << y;
    }
}

TEST(ConsoleStreams, WithNoScreenToOpenTheMessagesReachTheUserAsWritten) {
  // Nothing can open (no display, standard output a pipe), and a window named where none can
  // open: either way the graphics error is printed exactly and nothing waits for a key.
  const std::map<std::string, std::string> no_display{
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"WIREKIT_SURFACE", ""}};
  auto named = no_display;
  named["WIREKIT_SURFACE"] = "window";
  for (const auto& env : {no_display, named}) {
    SCOPED_TRACE(env.at("WIREKIT_SURFACE"));
    const auto r = run(probe, env, {}, "error");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Graphics error: ", 0), 0u) << r.out;
    const std::string tail = "\nPress any key to halt:";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
  }
}

}  // namespace
