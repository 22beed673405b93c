// The mouse routines on the software driver, headless: reset status with and without a mouse,
// show/hide counting, position and limits, buttons, press and release counts and motion
// counters, a scripted mouse, and the cursor drawn over a snapshot while the program's pixels
// stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mouse/m100.h"
#include "surface/graphics.h"
#include "surface/devices/mouse.h"
#include "surface/model/screen.h"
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
    mouse_driver().use_script(std::nullopt);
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
  closegraph();  // the snapshot shows no cursor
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
  // Hidden past any count a program keeps: the counter stops at the lowest 16-bit value, so
  // it never runs out of its int, and one show counts from there.
  for (int i = 0; i < 32768 + 2; ++i) wirekit::hidesite();
  EXPECT_EQ(mouse_driver().show_counter(), -32768);
  wirekit::showsite();
  EXPECT_EQ(mouse_driver().show_counter(), -32767);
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
  const auto block = wirekit::far_pointer(test_cursor);
  wirekit::Setsight(block.segment, block.offset);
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
  const auto block = wirekit::far_pointer(test_cursor);
  wirekit::Setsight(block.segment, 2);  // would read past the end of the block
  EXPECT_EQ(mouse_driver().image(), before);
  EXPECT_EQ(wirekit::far_pointer(test_cursor).segment, block.segment);  // same block, same segment
  wirekit::Setsight(block.segment, block.offset);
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

// What getsite, getpress and getrelease give, as one line: "b x y" or "n x y".
std::string site() {
  std::uint16_t x = 0, y = 0;
  const unsigned b = wirekit::getsite(&x, &y);
  return std::to_string(b) + " " + std::to_string(x) + " " + std::to_string(y);
}
std::string presses(std::uint16_t button) {
  std::uint16_t x = 0, y = 0;
  const unsigned n = wirekit::getpress(button, &x, &y);
  return std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(y);
}
std::string releases(std::uint16_t button) {
  std::uint16_t x = 0, y = 0;
  const unsigned n = wirekit::getrelease(button, &x, &y);
  return std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(y);
}

TEST_F(Mouse, ButtonsAndTheirCountsReadBackWhereTheyHappened) {
  plug_in();
  wirekit::initmouse();
  auto& m = mouse_driver();
  m.pointer_moved(100, 50);
  m.button_changed(0, true);
  EXPECT_EQ(site(), "1 100 50");
  m.pointer_moved(120, 60);
  m.button_changed(1, true);
  m.button_changed(1, true);  // still down: not a second press
  EXPECT_EQ(site(), "3 120 60");
  m.button_changed(0, false);
  m.pointer_moved(130, 70);
  m.button_changed(0, true);
  m.button_changed(2, true);
  m.button_changed(2, false);
  m.button_changed(3, true);   // no such button
  m.button_changed(-1, true);
  EXPECT_EQ(site(), "3 130 70");
  EXPECT_EQ(presses(0), "2 130 70");   // two presses, the last one here
  EXPECT_EQ(presses(0), "0 130 70");   // counted again from 0; where the last one was
  EXPECT_EQ(releases(0), "1 120 60");
  EXPECT_EQ(presses(1), "1 120 60");
  EXPECT_EQ(releases(1), "0 0 0");     // never released
  EXPECT_EQ(presses(2), "1 130 70");
  EXPECT_EQ(releases(2), "1 130 70");
  EXPECT_EQ(presses(3), "0 130 70");   // a button the driver does not have: none, at the cursor
  EXPECT_EQ(presses(0xFFFF), "0 130 70");
  m.button_changed(1, false);
  EXPECT_EQ(wirekit::initmouse(), 0xFFFF);  // a reset forgets the counts, not the hand
  EXPECT_EQ(releases(1), "0 0 0");
  EXPECT_EQ(site(), "1 320 240");
  std::uint16_t x = 7;
  EXPECT_EQ(wirekit::getpress(0, nullptr, &x), 0);  // a null result is skipped
  EXPECT_EQ(x, 0);
}

TEST_F(Mouse, MotionCountersTakeTheWholeMoveInMickeysBeforeTheLimits) {
  plug_in();
  wirekit::initmouse();
  auto& m = mouse_driver();
  struct Step {
    int x, y;           // where the pointer goes
    int mx, my;         // the counters read after it
    int cursor_x;
  };
  const Step steps[] = {
      {200, 200, 0, 0, 200},       // the first position known: no motion yet
      {210, 195, 10, -10, 210},    // 8 mickeys per 8 pixels across, 16 per 8 down
      {210, 195, 0, 0, 210},       // read again: counted from 0
      {700, 195, 490, 0, 639},     // past the limit: the counters still take it all
      {690, 196, -10, 2, 639},     // the cursor stays at the limit
      {-30000, 196, -30690, 0, 0},
      {30000, 196, 60000 - 65536, 0, 639},  // the 16-bit counters wrap
      // Pointer positions far past any screen: the counters wrap, nothing overflows.
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -30000, -394, 0},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 2, 639},
  };
  for (const Step& s : steps) {
    m.pointer_moved(s.x, s.y);
    std::int16_t mx = 1, my = 1;
    wirekit::getmotion(&mx, &my);
    EXPECT_EQ(mx, s.mx) << s.x << "," << s.y;
    EXPECT_EQ(my, s.my) << s.x << "," << s.y;
    EXPECT_EQ(m.x(), s.cursor_x) << s.x << "," << s.y;
  }
  wirekit::setsite(100, 100);  // the pointer is put there too: motion counts from it
  m.pointer_moved(105, 100);
  std::int16_t mx = 0, my = 0;
  wirekit::getmotion(&mx, &my);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 0);
}

TEST_F(Mouse, EachFunctionNumberIsOneEntryAndOthersChangeNothing) {
  using wirekit::surface::MouseRegisters;
  auto& m = mouse_driver();
  const auto same = [](const MouseRegisters& a, const MouseRegisters& b) {
    return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.es == b.es;
  };
  // Without a mouse, only the reset answers.
  for (const std::uint16_t f :
       std::initializer_list<std::uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x21, 0xFFFF}) {
    MouseRegisters r{.ax = f, .bx = 0x1234, .cx = 0x2345, .dx = 0x3456, .es = 0x4567};
    const MouseRegisters before = r;
    m.call(r);
    EXPECT_TRUE(same(r, before)) << "function " << f << " without a mouse";
  }
  plug_in();
  wirekit::initmouse();
  for (const std::uint16_t f : std::initializer_list<std::uint16_t>{10, 12, 0x21, 0xFFFF}) {
    MouseRegisters r{.ax = f, .bx = 0x1234, .cx = 0x2345, .dx = 0x3456, .es = 0x4567};
    const MouseRegisters before = r;
    const auto generation = m.generation();
    m.call(r);
    EXPECT_TRUE(same(r, before)) << "function " << f;
    EXPECT_EQ(m.generation(), generation) << "function " << f;
  }
  MouseRegisters r{.ax = 3};
  m.call(r);
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 240);
}

TEST_F(Mouse, AScriptStandsInForTheBackendsMouse) {
  plug_in();
  wirekit::initmouse();
  mouse_driver().use_script(wirekit::surface::MouseScript("move 10 20, press left, 1, move 15 20"));
  mouse_driver().pointer_moved(300, 300);  // the window's pointer: not heard while scripted
  mouse_driver().button_changed(1, true);
  EXPECT_EQ(site(), "1 10 20");
  EXPECT_EQ(presses(0), "1 10 20");  // the count's read: nothing new
  std::int16_t mx = 0, my = 0;
  wirekit::getmotion(&mx, &my);       // the move from (10, 20) on this read
  EXPECT_EQ(mx, 5 + (10 - 320));      // from the cursor after the reset, then on
  EXPECT_EQ(my, 2 * (20 - 240));
  EXPECT_EQ(site(), "1 15 20");
}

TEST(MouseProgram, ScriptedPressesReadBackThroughFunctions3To6) {
  const auto r = wirekit::test::run(
      PROBE_PATH,
      {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "12"},
       {"WIREKIT_MOUSE", "move 100 50, press left, 3, release left, 2, move 700 -5, click left"}},
      "", "buttons");
  EXPECT_EQ(r.status, 0);
  // Each pass of the probe reads the mouse three times (getsite, getpress, getrelease); a
  // count holds the script for that many reads.
  EXPECT_EQ(r.out,
            "mouse 65535\n"
            "buttons 1 at 100 50, pressed 1 at 100 50\n"
            "buttons 0 at 100 50, released 2 at 639 0\n"
            "buttons 0 at 639 0, pressed 1 at 639 0\n");
  EXPECT_EQ(r.err, "");
}

TEST(MouseProgram, ScriptProblemsAreReportedAndTheRunGoesOn) {
  const auto r = wirekit::test::run(
      PROBE_PATH,
      {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "2"},
       {"WIREKIT_MOUSE", "wiggle,click left"}},
      "", "buttons");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "wirekit: WIREKIT_MOUSE: 'wiggle' is not a mouse action or a count; skipped\n");
  EXPECT_EQ(r.out, "mouse 65535\nbuttons 0 at 320 240, pressed 1 at 320 240, released 1 at 320 240\n");
}

// The crosshair example's cursor over its snapshot: the white pixels are the cross alone,
// centred on the pointer with four equal arms; a click leaves its mark where it was.
TEST(MouseProgram, CrosshairIsCentredOnThePointerWithEqualArms) {
  const auto dir = wirekit::test::fresh_dir("crosshair");
  const int px = 60, py = 420;
  const auto r = wirekit::test::run(
      CROSSHAIR_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "3"},
                       {"WIREKIT_SNAPSHOT", dir.string()},
                       {"WIREKIT_MOUSE", "move 200 440, click left, 1, move 60 420"}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto shot = wirekit::test::load(dir / "frame-0001.png");
  std::set<std::pair<int, int>> white, cross;
  for (int d = 2; d <= 7; ++d) {
    cross.insert({px - d, py});
    cross.insert({px + d, py});
    cross.insert({px, py - d});
    cross.insert({px, py + d});
  }
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = &shot.rgb[(std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3];
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) white.insert({x, y});
    }
  }
  EXPECT_EQ(white, cross);
  const std::uint8_t* top = &shot.rgb[(std::size_t(440 - 4) * 640 + 200) * 3];  // the mark's tip
  EXPECT_EQ((std::array<int, 3>{top[0], top[1], top[2]}), (std::array<int, 3>{255, 85, 85}));
}

// The window draws the cursor over a 4-byte frame: the same colours as over the 3-byte one,
// alpha untouched, and a frame too small for its format left alone.
TEST_F(Mouse, CursorOverAFourByteFrameShowsTheSameColours) {
  plug_in();
  wirekit::initmouse();
  const auto block = wirekit::far_pointer(test_cursor);
  wirekit::Setsight(block.segment, block.offset);
  wirekit::setsite(3, 470);  // clipped at the left and the bottom
  wirekit::showsite();
  wirekit::surface::Screen screen;
  screen.set_fill_style(1, 4);
  screen.bar(0, 460, 10, 479);
  std::vector<std::uint8_t> rgb(wirekit::surface::Screen::rgb_bytes);
  std::vector<std::uint8_t> rgba(wirekit::surface::Screen::rgba_bytes);
  screen.resolve(rgb);
  screen.resolve_rgba(rgba);
  mouse_driver().draw_cursor(screen, rgb);
  mouse_driver().draw_cursor(screen, rgba, 4);
  int changed = 0;
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(rgba[4 * i + k], rgb[3 * i + k]) << i;
    ASSERT_EQ(rgba[4 * i + 3], 255) << i;
    changed += rgb[3 * i] != 170 && i % 640 <= 10 && i / 640 >= 460;
  }
  EXPECT_GT(changed, 0);  // the cursor is there at all
  std::vector<std::uint8_t> small(wirekit::surface::Screen::rgba_bytes - 1, 7);
  mouse_driver().draw_cursor(screen, small, 4);
  mouse_driver().draw_cursor(screen, rgba, 2);
  EXPECT_EQ(std::count(small.begin(), small.end(), 7), std::ptrdiff_t(small.size()));
}

TEST(MouseProgram, HeadlessRunHasNoMouse) {
  const auto r = wirekit::test::run(PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", "3,x"}},
                                    "", "mouse");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "mouse 0\nat 320 240\n");  // setsite changes nothing without a mouse
}

}  // namespace
