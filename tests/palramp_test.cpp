// palramp end to end: the colour of every row of its picture, and its graphics-error path.
#include <gtest/gtest.h>

#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

// Bar i covers rows 29i to 29i + 29 and each later bar overwrites the previous bar's bottom
// row; the rows below the last bar (465 to 479) keep index 0, which shows the darkest red.
int index_of_row(int y) { return y > 464 ? 0 : std::min(15, y / 29); }


TEST(Palramp, EveryRowShowsItsBarInTheRedThenGreenRamp) {
  const auto dir = wirekit::test::fresh_dir("palramp");
  const auto r = wirekit::test::run(
      PALRAMP_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "x"},
                     {"WIREKIT_SNAPSHOT", dir.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  auto expected = wirekit::test::blank_screen();
  for (int y = 0; y < 480; ++y) {
    const int i = index_of_row(y);
    // Levels 4, 8, ..., 32 keep their top six bits and show as the same 8-bit values.
    const auto red = static_cast<std::uint8_t>(i < 8 ? (i + 1) * 4 : 0);
    const auto green = static_cast<std::uint8_t>(i < 8 ? 0 : (i - 7) * 4);
    for (int x = 0; x < 640; ++x) wirekit::test::set_pixel(expected, x, y, red, green, 0);
  }
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"), expected,
                                        "palramp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0002.png"));
}

TEST(Palramp, GraphicsErrorPrintsBothMessagesAndExitsWith1) {
  const auto r = wirekit::test::run(
      PALRAMP_PATH, {{"WIREKIT_SURFACE", "printer"}, {"WIREKIT_KEYS", "k"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Graphics error: Unknown surface in WIREKIT_SURFACE: use window, terminal or "
            "headless\nPress any key to halt:");
}

TEST(Palramp, WaitsForAKeyBeforeItEnds) {
  wirekit::test::Child child(PALRAMP_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", ""}});
  EXPECT_TRUE(child.running_after(300));
  child.type(" ");
  EXPECT_EQ(child.finish().status, 0);
}

}  // namespace
