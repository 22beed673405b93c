// Programs of the era written in C, run unchanged: the tour of every drawing call and the
// console example against their golden pictures, and a fill that recurses once per pixel over
// the whole screen.
#include <gtest/gtest.h>
#include <algorithm>

#include "tests/support/golden.h"
#include "tests/support/run.h"

namespace {

TEST(Tour, DrawsItsGoldenScreenAndEndsOnAKey) {
  const auto dir = wirekit::test::fresh_dir("tour");
  const auto r = wirekit::test::run(TOUR_PATH, {{"WIREKIT_SURFACE", "headless"},
                                                {"WIREKIT_KEYS", "x"},
                                                {"WIREKIT_SNAPSHOT", dir.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The clearing of the blank screen after initgraph keeps no frame: frame 1 is the tour before
  // setgraphmode; Esc, waiting once the script is used up, ends the animation before its first
  // frame.
  EXPECT_TRUE(wirekit::test::matches_golden(wirekit::test::load(dir / "frame-0001.png"), "tour"));
  const auto end = wirekit::test::load(dir / "frame-0002.png");
  EXPECT_EQ(end.height, 350);
  EXPECT_EQ(std::count(end.rgb.begin(), end.rgb.end(), 0), std::ptrdiff_t(end.rgb.size()));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0003.png"));
}

// Sixty frames on two pages in 640 x 350; the last one shown is the picture at closegraph.
TEST(Tour, AnimatesOnTwoPagesUntilItsLastFrame) {
  const auto dir = wirekit::test::fresh_dir("tour-pages");
  const auto r = wirekit::test::run(TOUR_PATH, {{"WIREKIT_SURFACE", "headless"},
                                                {"WIREKIT_KEYS", "x,y,100"},
                                                {"WIREKIT_SNAPSHOT", dir.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      wirekit::test::matches_golden(wirekit::test::load(dir / "frame-0002.png"), "tour-pages"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0003.png"));
}

// The console example: its text screen, a level read by scanf from standard input, a help
// window put back as it was, the graphics screen that printf writes on, and the text screen
// again as it was left.
TEST(ConsoleExample, TextGraphicsAndTheStreamsAsItsGoldens) {
  const auto dir = wirekit::test::fresh_dir("console-example");
  const auto r = wirekit::test::run(CONSOLE_PATH, {{"WIREKIT_SURFACE", "headless"},
                                                   {"WIREKIT_KEYS", "f1,x,y"},
                                                   {"WIREKIT_SNAPSHOT", dir.string()}},
                                    "4\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Which level (1-9)? Level 4   Score 40");
  EXPECT_TRUE(wirekit::test::matches_golden(wirekit::test::load(dir / "frame-0003.png"),
                                            "console-example-graphics"));
  EXPECT_TRUE(wirekit::test::matches_golden(wirekit::test::load(dir / "frame-0004.png"),
                                            "console-example-text"));
}

TEST(Tour, GraphicsErrorIsPrintedWithTheLibrarysCode) {
  const auto r = wirekit::test::run(TOUR_PATH, {{"WIREKIT_SURFACE", "printer"},
                                                {"WIREKIT_KEYS", "k"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Graphics error: Unknown surface in WIREKIT_SURFACE: use window, terminal or "
            "headless\nPress any key to halt:");
}

// The child runs under the usual 8 MB stack limit, soft and hard, which it cannot raise: its
// main runs on the deep stack of programs of the era all the same.
TEST(DeepRecursion, PerPixelRecursiveFillOfTheWholeScreenCompletes) {
  const auto dir = wirekit::test::fresh_dir("deep-fill");
  const auto r = wirekit::test::run(
      "/bin/sh", {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_SNAPSHOT", dir.string()}}, "",
      std::vector<std::string>{"-c", "ulimit -s 8192 && exec \"$0\"", DEEP_FILL_PATH});
  ASSERT_EQ(r.status, 0) << r.err;
  auto expected = wirekit::test::blank_screen();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wirekit::test::set_pixel(expected, x, y, 255, 255, 85);
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"), expected,
                                        "deep-fill"));
}

}  // namespace
