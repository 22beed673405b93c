// The mouse routines on the software driver, headless: reset status with and without a mouse,
// show/hide counting, position and limits, and the cursor drawn over a snapshot while the
// program's pixels stay as they were.
#include <gtest/gtest.h>

#include <cstdlib>

#include "mouse/m100.h"
#include "surface/graphics.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

using wirekit::surface::mouse_driver;

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WIREKIT_SURFACE", "headless", 1);
    dir_ = wirekit::test::fresh_dir("mouse");
    setenv("WIREKIT_SNAPSHOT", dir_.c_str(), 1);
    int driver = 0, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), 0);
  }
  void TearDown() override {
    closegraph();
    unsetenv("WIREKIT_SNAPSHOT");
  }
  // A mouse in a headless run, as the window backend would have one.
  static void plug_in() { mouse_driver().set_present(true); }
  std::filesystem::path dir_;
};

TEST_F(Mouse, HeadlessHasNoMouseAndTheRoutinesChangeNothing) {
  EXPECT_EQ(wirekit::initmouse(), 0);
  EXPECT_EQ(wirekit::ResetMouse(), 0);
  wirekit::showsite();
  wirekit::setsite(10, 10);
  EXPECT_FALSE(mouse_driver().visible());
  EXPECT_EQ(mouse_driver().x(), 320);
  cleardevice();  // the snapshot shows no cursor
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir_ / "frame-0001.png"),
                                        wirekit::test::blank_screen(), "mouse-none"));
}

TEST_F(Mouse, ResetStatusAndShowHideCounting) {
  plug_in();
  EXPECT_EQ(wirekit::initmouse(), 0xFFFF);
  EXPECT_EQ(mouse_driver().show_counter(), -1);  // hidden after a reset
  const int steps[][2] = {{1, 0}, {1, 0}, {2, -1}, {2, -2}, {1, -1}, {1, 0}};
  for (auto [call, counter] : steps) {
    call == 1 ? wirekit::showsite() : wirekit::hidesite();
    EXPECT_EQ(mouse_driver().show_counter(), counter);
    EXPECT_EQ(mouse_driver().visible(), counter == 0);
  }
  EXPECT_EQ(wirekit::ResetMouse(), 0xFFFF);
  EXPECT_FALSE(mouse_driver().visible());
}

TEST_F(Mouse, PositionStaysWithinTheLimits) {
  plug_in();
  wirekit::initmouse();
  EXPECT_EQ(mouse_driver().x(), 320);
  EXPECT_EQ(mouse_driver().y(), 240);
  wirekit::setsite(700, 600);
  EXPECT_EQ(mouse_driver().x(), 639);
  EXPECT_EQ(mouse_driver().y(), 479);  // full-screen limits after a reset
  wirekit::SetVerBound();
  wirekit::SetHorBound();
  EXPECT_EQ(mouse_driver().limits(), (std::array<int, 4>{0, 639, 0, 500}));
  wirekit::setsite(10, 495);
  EXPECT_EQ(mouse_driver().y(), 495);
  mouse_driver().pointer_moved(-5, 1000);
  EXPECT_EQ(mouse_driver().x(), 0);
  EXPECT_EQ(mouse_driver().y(), 500);
  wirekit::setsite(0xFFFF, 3);  // -1 to the driver
  EXPECT_EQ(mouse_driver().x(), 0);
  wirekit::initmouse();
  EXPECT_EQ(mouse_driver().limits(), (std::array<int, 4>{0, 639, 0, 479}));
  EXPECT_EQ(mouse_driver().x(), 320);
}

// Each row: left 8 pixels kept by the screen mask, right 8 cleared; the cursor mask flips
// columns 4-7 and 12-15. So across a row: kept, inverted, black, white.
constexpr std::uint16_t test_cursor[32] = {
    0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00,
    0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00,
    0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F,
    0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F};

TEST_F(Mouse, CursorIsCompositedWithItsMasksAndHotSpotOverTheUntouchedScreen) {
  plug_in();
  wirekit::initmouse();
  setfillstyle(1, 4);
  bar(80, 80, 120, 120);
  const auto far = wirekit::far_pointer(test_cursor);
  wirekit::Setsight(far.segment, far.offset);
  EXPECT_EQ(mouse_driver().hot_x(), 8);
  wirekit::setsite(100, 100);
  wirekit::showsite();
  cleardevice();  // frame 1: with the cursor
  // The same drawing again, cursor hidden: frame 2 shows the program's pixels alone.
  setfillstyle(1, 4);
  bar(80, 80, 120, 120);
  wirekit::hidesite();
  cleardevice();

  auto plain = wirekit::test::blank_screen();
  for (int y = 80; y <= 120; ++y)
    for (int x = 80; x <= 120; ++x) wirekit::test::set_pixel(plain, x, y, 170, 0, 0);
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir_ / "frame-0002.png"), plain,
                                        "mouse-hidden"));
  auto with = plain;
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const int x = 92 + col, y = 92 + row;  // the hot spot (8, 8) at (100, 100)
      if (col < 4) continue;                                           // red kept
      if (col < 8) wirekit::test::set_pixel(with, x, y, 85, 255, 255);  // 4 ^ 15 = 11
      else if (col < 12) wirekit::test::set_pixel(with, x, y, 0, 0, 0);
      else wirekit::test::set_pixel(with, x, y, 255, 255, 255);
    }
  }
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir_ / "frame-0001.png"), with,
                                        "mouse-cursor"));
}

TEST_F(Mouse, CursorAtTheEdgeIsClippedAndBadImagesAreIgnored) {
  plug_in();
  wirekit::initmouse();
  const auto before = mouse_driver().image();
  wirekit::Setsight(0x0042, 0);  // no block of ours
  EXPECT_EQ(mouse_driver().image(), before);
  const auto far = wirekit::far_pointer(test_cursor);
  wirekit::Setsight(far.segment, 2);  // would read past the end of the block
  EXPECT_EQ(mouse_driver().image(), before);
  EXPECT_EQ(wirekit::far_pointer(test_cursor).segment, far.segment);  // same block, same segment
  wirekit::Setsight(far.segment, far.offset);
  wirekit::setsite(0, 0);
  wirekit::showsite();
  cleardevice();
  const auto shot = wirekit::test::load(dir_ / "frame-0001.png");
  // Hot spot (8, 8) at (0, 0): only the cursor's lower-right quarter, black and white columns.
  auto expected = wirekit::test::blank_screen();
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) wirekit::test::set_pixel(expected, x, y, 255, 255, 255);
  EXPECT_TRUE(wirekit::test::same_image(shot, expected, "mouse-edge"));
}

TEST(MouseProgram, HeadlessRunHasNoMouse) {
  const auto r = wirekit::test::run(PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "3,x"}},
                                    "", "mouse");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "mouse 0\nat 320 240\n");  // setsite changes nothing without a mouse
}

}  // namespace
