// The graphics API as the programs call it, on the headless backend: opening and its error
// codes, the palette calls, drawing through the session, and snapshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "surface/conio.h"
#include "surface/graphics.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

class Surface : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WIREKIT_SURFACE", "headless", 1);
    unsetenv("WIREKIT_SNAPSHOT");
  }
  void TearDown() override { closegraph(); }
};

TEST_F(Surface, DetectTakesVgaMode2AndReportsSuccessOnce) {
  int driver = DETECT, mode = 77;
  initgraph(&driver, &mode, "ignored\\path");
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(graphresult(), 0);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
}

TEST_F(Surface, BadDriversModesAndSurfacesFailWithDistinctCodesAndTexts) {
  struct Case { int driver, mode; const char* surface; int code; };
  const Case cases[] = {{1, 0, "headless", grInvalidDriver},
                        {-1, 2, "headless", grInvalidDriver},
                        {10, 2, "headless", grInvalidDriver},
                        {3, 2, "headless", grInvalidMode},
                        {9, 3, "headless", grInvalidMode},
                        {9, -1, "headless", grInvalidMode},
                        {9, 2, "printer", grUnknownSurface}};
  std::set<std::string> texts;
  for (const Case& c : cases) {
    setenv("WIREKIT_SURFACE", c.surface, 1);
    int driver = c.driver, mode = c.mode;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), c.code) << c.driver << "/" << c.mode << "/" << c.surface;
    EXPECT_EQ(graphresult(), 0);  // reading the code resets it
    texts.insert(grapherrormsg(c.code));
    line(0, 0, 10, 10);  // nothing is open: drawing does nothing and does not crash
  }
  EXPECT_EQ(texts.size(), 3u);
  initgraph(nullptr, nullptr, nullptr);
  EXPECT_EQ(graphresult(), grInvalidDriver);
  EXPECT_STREQ(grapherrormsg(0), "No error");
  EXPECT_STREQ(grapherrormsg(12345), "Unknown graphics error");
}

TEST_F(Surface, NoDisplayMessageSaysHowToChooseABackend) {
  EXPECT_NE(std::string(grapherrormsg(grNotDetected)).find("WIREKIT_SURFACE=headless"),
            std::string::npos);
  EXPECT_NE(std::string(grapherrormsg(grUnknownSurface)).find("window, terminal or headless"),
            std::string::npos);
}

TEST_F(Surface, GetPaletteReportsSixteenDefaultRegisters) {
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), 0);
  palettetype pal{};
  getpalette(&pal);
  EXPECT_EQ(pal.size, 16);
  const signed char expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal.colors[i], expected[i]) << i;
}

TEST_F(Surface, SnapshotsBeforeEachClearAndAtClose) {
  const auto dir = wirekit::test::fresh_dir("snapshots") / "made-when-needed";
  setenv("WIREKIT_SNAPSHOT", dir.c_str(), 1);
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), 0);
  putpixel(3, 4, 14);
  setrgbpalette(62, 0, 0, 252);  // hardware colour of index 14: now pure blue
  cleardevice();
  setcolor(4);
  line(0, 479, 639, 479);
  closegraph();

  auto first = wirekit::test::blank_screen();
  wirekit::test::set_pixel(first, 3, 4, 0, 0, 255);  // level 63
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"), first,
                                        "surface-frame1"));
  auto second = wirekit::test::blank_screen();
  for (int x = 0; x < 640; ++x) wirekit::test::set_pixel(second, x, 479, 170, 0, 0);
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0002.png"), second,
                                        "surface-frame2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0003.png"));
}

// The names of the frames in `dir`.
std::set<std::string> frames_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("frame-")) names.insert(name);
  }
  return names;
}

// A clearing keeps the picture it clears, but a screen that shows only its background has none:
// the clearing right after initgraph, and a clearing of a cleared screen, keep no frame.
TEST_F(Surface, AClearingOfAScreenThatShowsOnlyItsBackgroundKeepsNoFrame) {
  const auto dir = wirekit::test::fresh_dir("clear-blank");
  setenv("WIREKIT_SNAPSHOT", dir.c_str(), 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  cleardevice();
  setbkcolor(BLUE);  // a blue background is still only background
  cleardevice();
  EXPECT_EQ(frames_in(dir), std::set<std::string>{});
  putpixel(5, 7, RED);
  cleardevice();
  cleardevice();
  closegraph();
  EXPECT_EQ(frames_in(dir), (std::set<std::string>{"frame-0001.png", "frame-0002.png"}));
  auto picture = wirekit::test::blank_screen();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wirekit::test::set_pixel(picture, x, y, 0, 0, 170);
  auto dot = picture;
  wirekit::test::set_pixel(dot, 5, 7, 170, 0, 0);
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"), dot,
                                        "clear-blank-dot"));
  // closegraph keeps its frame whatever the screen shows.
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0002.png"), picture,
                                        "clear-blank-closed"));
}

TEST_F(Surface, ReopeningResetsScreenAndPalette) {
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "");
  setrgbpalette(0, 255, 255, 255);
  putpixel(1, 1, 3);
  closegraph();
  const auto dir = wirekit::test::fresh_dir("reopen");
  setenv("WIREKIT_SNAPSHOT", dir.c_str(), 1);
  initgraph(&driver, &mode, "");
  closegraph();
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"),
                                        wirekit::test::blank_screen(), "surface-reopen"));
}

}  // namespace
