// clipdemo end to end through the real program: the outline it draws, cycle after cycle, the
// key that ends it, and its graphics-error path.
#include <gtest/gtest.h>

#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

using wirekit::test::Image;

// The picture of one cycle: all 1,200 outline pixels of (100, 100)-(400, 400), each edge in its
// sweep's colour, the corners as the later sweep left them, nothing else.
Image outline() {
  Image im = wirekit::test::blank_screen();
  for (int t = 101; t < 400; ++t) {
    wirekit::test::set_pixel(im, 100, t, 170, 0, 0);    // left: red
    wirekit::test::set_pixel(im, t, 400, 255, 255, 85); // bottom: yellow
    wirekit::test::set_pixel(im, 400, t, 170, 0, 170);  // right: magenta
    wirekit::test::set_pixel(im, t, 100, 0, 170, 170);  // top: cyan
  }
  wirekit::test::set_pixel(im, 100, 100, 0, 170, 170);
  wirekit::test::set_pixel(im, 400, 100, 0, 170, 170);
  wirekit::test::set_pixel(im, 400, 400, 170, 0, 170);
  wirekit::test::set_pixel(im, 100, 400, 255, 255, 85);
  return im;
}

TEST(Clipdemo, EachCycleDrawsTheFullOutlineAndNothingElse) {
  const auto dir = wirekit::test::fresh_dir("clipdemo");
  const auto r = wirekit::test::run(
      CLIPDEMO_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "2"},
                      {"WIREKIT_SNAPSHOT", dir.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"), outline(),
                                        "clipdemo-cycle1"));
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0002.png"), outline(),
                                        "clipdemo-cycle2"));
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0003.png"),
                                        wirekit::test::blank_screen(), "clipdemo-closed"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0004.png"));
}

TEST(Clipdemo, KeyWaitingBeforeTheFirstCycleEndsAtOnceWithoutReadingIt) {
  const auto dir = wirekit::test::fresh_dir("clipdemo-key");
  const auto r = wirekit::test::run(
      CLIPDEMO_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "q"},
                      {"WIREKIT_SNAPSHOT", dir.string()}});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "frame-0001.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0002.png"));
}

TEST(Clipdemo, KeyFromStandardInputEndsItInHeadlessRuns) {
  const auto r = wirekit::test::run(CLIPDEMO_PATH,
                                    {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", ""}}, "x");
  EXPECT_EQ(r.status, 0);
}

TEST(Clipdemo, GraphicsErrorPrintsBothMessagesWaitsForOneKeyAndExitsWith1) {
  wirekit::test::Child child(CLIPDEMO_PATH,
                             {{"WIREKIT_SURFACE", "printer"}, {"WIREKIT_KEYS", ""}});
  EXPECT_TRUE(child.running_after(300));  // waiting for its key
  child.type("k");
  const auto r = child.finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Graphics error: Unknown surface in WIREKIT_SURFACE: use window, terminal or "
            "headless\nPress any key to halt:");
}

TEST(Clipdemo, NoDisplayAndNoTerminalIsAGraphicsErrorNotAHang) {
  const auto r = wirekit::test::run(
      CLIPDEMO_PATH, {{"WIREKIT_SURFACE", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                      {"WIREKIT_KEYS", ""}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("Graphics error: No display found", 0), 0u) << r.out;
}

}  // namespace
