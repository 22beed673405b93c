// The EGA and VGA modes and their pages through the global calls, on the headless backend:
// each mode's size, pages, aspect and name; setgraphmode and restorecrtmode; drawing to the
// active page while snapshots take the visual one, at the mode's own size; linked-in drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "surface/dos.h"
#include "surface/graphics.h"
#include "surface/devices/mouse.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

using wirekit::test::load;

struct ModeCase {
  int driver, mode, width, height, pages, xasp;
};

const ModeCase modes[] = {
    {EGA, EGALO, 640, 200, 4, 4167}, {EGA, EGAHI, 640, 350, 2, 7292},
    {VGA, VGALO, 640, 200, 4, 4167}, {VGA, VGAMED, 640, 350, 2, 7292},
    {VGA, VGAHI, 640, 480, 1, 10000},
};

std::string label(const ModeCase& m) {
  return std::to_string(m.driver) + "/" + std::to_string(m.mode);
}

class Modes : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WIREKIT_SURFACE", "headless", 1);
    unsetenv("WIREKIT_SNAPSHOT");
  }
  void TearDown() override {
    closegraph();
    unsetenv("WIREKIT_SNAPSHOT");
  }
  static void open(int driver, int mode) {
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk) << driver << "/" << mode;
  }
};

TEST_F(Modes, EachModeHasItsSizeRangeAspectAndName) {
  std::set<std::string> names;
  for (const ModeCase& m : modes) {
    open(m.driver, m.mode);
    EXPECT_EQ(getmaxx(), m.width - 1) << label(m);
    EXPECT_EQ(getmaxy(), m.height - 1) << label(m);
    EXPECT_EQ(getgraphmode(), m.mode) << label(m);
    EXPECT_EQ(getmaxmode(), m.driver == EGA ? 1 : 2) << label(m);
    int xasp = 0, yasp = 0;
    getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, m.xasp) << label(m);
    EXPECT_EQ(yasp, 10000) << label(m);
    struct viewporttype v{};
    getviewsettings(&v);
    EXPECT_EQ(v.right, m.width - 1) << label(m);
    EXPECT_EQ(v.bottom, m.height - 1) << label(m);
    const std::string name = getmodename(m.mode);
    EXPECT_NE(name.find(std::to_string(m.height)), std::string::npos) << name;
    names.insert(name);
    EXPECT_STREQ(getdrivername(), "EGAVGA");
    EXPECT_EQ(graphresult(), grOk) << label(m);
  }
  EXPECT_EQ(names.size(), std::size(modes));
  EXPECT_STREQ(getmodename(7), "Invalid mode");
}

TEST_F(Modes, EachModeHasItsPagesAndRefusesOthersChangingNothing) {
  for (const ModeCase& m : modes) {
    open(m.driver, m.mode);
    // A dot of its own colour on every page, each drawn with only that page active.
    for (int p = 0; p < m.pages; ++p) {
      setactivepage(p);
      ASSERT_EQ(graphresult(), grOk) << label(m) << " page " << p;
      putpixel(5, 5, p + 1);
    }
    for (int p = 0; p < m.pages; ++p) {
      setactivepage(p);
      EXPECT_EQ(getpixel(5, 5), unsigned(p + 1)) << label(m) << " page " << p;
    }
    for (int bad : {-1, m.pages, 8}) {
      setactivepage(bad);
      EXPECT_EQ(graphresult(), grError) << label(m) << " active " << bad;
      setvisualpage(bad);
      EXPECT_EQ(graphresult(), grError) << label(m) << " visual " << bad;
    }
    // Drawing still goes to the last page made active.
    putpixel(6, 6, 9);
    setactivepage(m.pages - 1);
    EXPECT_EQ(getpixel(6, 6), 9u) << label(m);
    if (m.pages > 1) {
      setactivepage(0);
      EXPECT_EQ(getpixel(6, 6), 0u) << label(m);
    }
  }
}

TEST_F(Modes, DetectionAndModeRangesFollowTheDrivers) {
  int d = -5, m = -5;
  detectgraph(&d, &m);
  EXPECT_EQ(d, VGA);
  EXPECT_EQ(m, VGAHI);
  detectgraph(nullptr, nullptr);  // ignored
  struct Range { int driver, lo, hi; };
  const Range ranges[] = {{EGA, 0, 1}, {VGA, 0, 2}, {CGA, -1, -1}, {HERCMONO, -1, -1},
                          {DETECT, -1, -1}, {42, -1, -1}};
  for (const Range& r : ranges) {
    int lo = 99, hi = 99;
    getmoderange(r.driver, &lo, &hi);
    EXPECT_EQ(lo, r.lo) << r.driver;
    EXPECT_EQ(hi, r.hi) << r.driver;
  }
  open(EGA, EGAHI);
  int lo = 99, hi = 99;
  getmoderange(CURRENT_DRIVER, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  getmoderange(VGA, nullptr, nullptr);  // ignored
  d = DETECT;
  initgraph(&d, &m, "");
  EXPECT_EQ(d, VGA);
  EXPECT_EQ(m, VGAHI);
  EXPECT_EQ(getmaxy(), 479);
}

TEST_F(Modes, SetgraphmodeClearsAndRestoresDefaultsOrRefusesChangingNothing) {
  open(VGA, VGAHI);
  setcolor(4);
  setviewport(10, 10, 100, 100, 1);
  putpixel(0, 0, 7);
  settextstyle(TRIPLEX_FONT, VERT_DIR, 4);
  setgraphmode(VGAMED);
  ASSERT_EQ(graphresult(), grOk);
  struct textsettingstype t{};
  gettextsettings(&t);
  EXPECT_EQ(t.font, DEFAULT_FONT);
  EXPECT_EQ(t.direction, HORIZ_DIR);
  EXPECT_EQ(getgraphmode(), VGAMED);
  EXPECT_EQ(getmaxy(), 349);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getpixel(10, 10), 0u);
  struct viewporttype v{};
  getviewsettings(&v);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.bottom, 349);
  putpixel(3, 3, 2);
  for (int bad : {-1, 3, 100}) {
    setgraphmode(bad);
    EXPECT_EQ(graphresult(), grInvalidMode) << bad;
    EXPECT_EQ(getgraphmode(), VGAMED) << bad;
    EXPECT_EQ(getmaxy(), 349) << bad;
    EXPECT_EQ(getpixel(3, 3), 2u) << bad;
  }
  open(EGA, EGAHI);
  setgraphmode(VGAHI);  // EGA has no mode 2
  EXPECT_EQ(graphresult(), grInvalidMode);
  closegraph();
  EXPECT_EQ(getgraphmode(), -1);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  setgraphmode(VGAHI);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  setactivepage(0);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  setvisualpage(0);
  EXPECT_EQ(graphresult(), grNoInitGraph);
}

// The pixels of the largest circle drawn at the centre: its width and height.
std::pair<int, int> circle_extent() {
  int left = 9999, right = -1, top = 9999, bottom = -1;
  for (int y = 0; y <= getmaxy(); ++y)
    for (int x = 0; x <= getmaxx(); ++x)
      if (getpixel(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {right - left + 1, bottom - top + 1};
}

TEST_F(Modes, CirclesAreRoundOnTheFourByThreeScreenInEveryMode) {
  for (const ModeCase& m : modes) {
    open(m.driver, m.mode);
    circle(320, getmaxy() / 2, 90);
    const auto [w, h] = circle_extent();
    EXPECT_EQ(w, 181) << label(m);
    // Shown 480 rows tall whatever the mode: the height on screen matches the width.
    const double shown_height = h * 480.0 / m.height;
    EXPECT_NEAR(shown_height, w, 3.0) << label(m) << ": " << h << " rows";
  }
}

TEST_F(Modes, SnapshotsTakeTheVisualPageAtTheModesOwnSize) {
  const auto dir = wirekit::test::fresh_dir("modes-pages");
  setenv("WIREKIT_SNAPSHOT", dir.c_str(), 1);
  open(VGA, VGALO);
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 9, 9);        // page 0, shown
  setactivepage(1);
  setfillstyle(SOLID_FILL, GREEN);
  bar(20, 0, 29, 9);      // page 1, hidden
  cleardevice();          // frame 1: page 0 as shown; clears page 1 only
  bar(40, 0, 49, 9);
  setvisualpage(1);
  closegraph();           // frame 2: page 1
  const auto first = load(dir / "frame-0001.png");
  const auto second = load(dir / "frame-0002.png");
  for (const auto* f : {&first, &second}) {
    EXPECT_EQ(f->width, 640);
    EXPECT_EQ(f->height, 200);
  }
  auto at = [](const wirekit::surface::Image& im, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(im.width) + std::size_t(x)) * 3;
    return std::array<int, 3>{im.rgb[i], im.rgb[i + 1], im.rgb[i + 2]};
  };
  const std::array<int, 3> black{0, 0, 0}, red{170, 0, 0}, green{0, 170, 0};
  EXPECT_EQ(at(first, 5, 5), red);
  EXPECT_EQ(at(first, 25, 5), black);
  EXPECT_EQ(at(second, 5, 5), black);
  EXPECT_EQ(at(second, 25, 5), black);  // cleared by cleardevice on the active page
  EXPECT_EQ(at(second, 45, 5), green);
}

TEST_F(Modes, RestorecrtmodeShowsTheBlankTextScreenUntilSetgraphmode) {
  const auto dir = wirekit::test::fresh_dir("modes-text");
  setenv("WIREKIT_SNAPSHOT", dir.c_str(), 1);
  open(EGA, EGAHI);
  setfillstyle(SOLID_FILL, YELLOW);
  bar(0, 0, 99, 99);
  restorecrtmode();        // frame 1: the picture before leaving graphics
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getgraphmode(), EGAHI);
  cleardevice();           // frame 2: the text screen, blank
  setgraphmode(getgraphmode());  // no frame: the blank screen is not a picture
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 9, 9);
  closegraph();            // frame 3: graphics again, cleared
  const auto f1 = load(dir / "frame-0001.png"), f2 = load(dir / "frame-0002.png"),
             f3 = load(dir / "frame-0003.png");
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-0004.png"));
  EXPECT_EQ(f1.height, 350);
  EXPECT_EQ(f1.rgb[0], 255);                                 // yellow
  EXPECT_EQ(std::count(f2.rgb.begin(), f2.rgb.end(), 0), std::ptrdiff_t(f2.rgb.size()));
  EXPECT_EQ(f3.rgb[2], 170);                                 // the blue bar
  EXPECT_EQ(f3.rgb[(50 * 640 + 50) * 3], 0);                 // the yellow bar is gone
}

// The mouse driver finds the mode at its reset: the cursor starts at the centre of the mode's
// screen and is held within it.
TEST_F(Modes, TheMouseResetsToTheModesScreen) {
  for (const ModeCase& m : modes) {
    open(m.driver, m.mode);
    wirekit::surface::mouse_driver().set_present(true);
    union REGS r{};
    r.x.ax = 0;
    int86(0x33, &r, &r);
    ASSERT_EQ(r.x.ax, 0xFFFF);
    r.x.ax = 3;
    int86(0x33, &r, &r);
    EXPECT_EQ(r.x.cx, m.width / 2) << label(m);
    EXPECT_EQ(r.x.dx, m.height / 2) << label(m);
    r.x.ax = 4;
    r.x.cx = 1000;
    r.x.dx = 1000;
    int86(0x33, &r, &r);
    r.x.ax = 3;
    int86(0x33, &r, &r);
    EXPECT_EQ(r.x.cx, m.width - 1) << label(m);
    EXPECT_EQ(r.x.dx, m.height - 1) << label(m);
  }
  wirekit::surface::mouse_driver().set_present(false);
}

TEST(LinkedIn, RegisteringOurDriversAndFontsSucceedsAndChangesNothing) {
  struct Case { const char* name; int got, want; };
  const Case cases[] = {
      {"EGAVGA_driver", registerbgidriver(EGAVGA_driver), VGA},
      {"CGA_driver", registerbgidriver(CGA_driver), CGA},
      {"Herc_driver", registerbgidriver(Herc_driver), HERCMONO},
      {"EGAVGA_driver_far", registerfarbgidriver(EGAVGA_driver_far), VGA},
      {"CGA_driver_far", registerfarbgidriver(CGA_driver_far), CGA},
      {"Herc_driver_far", registerfarbgidriver(Herc_driver_far), HERCMONO},
      {"triplex_font", registerbgifont(triplex_font), 1},
      {"small_font", registerbgifont(small_font), 2},
      {"sansserif_font", registerbgifont(sansserif_font), 3},
      {"gothic_font", registerbgifont(gothic_font), 4},
      {"triplex_font_far", registerfarbgifont(triplex_font_far), 1},
      {"small_font_far", registerfarbgifont(small_font_far), 2},
      {"sansserif_font_far", registerfarbgifont(sansserif_font_far), 3},
      {"gothic_font_far", registerfarbgifont(gothic_font_far), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(graphresult(), grOk);
  int other = 0;
  const Case refused[] = {
      {"a font as a driver", registerbgidriver(gothic_font), grInvalidDriver},
      {"a null driver", registerbgidriver(nullptr), grInvalidDriver},
      {"a driver as a font", registerbgifont(CGA_driver), grInvalidFont},
      {"memory of the program's", registerfarbgidriver(&other), grInvalidDriver},
      {"a null far font", registerfarbgifont(nullptr), grInvalidFont},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(c.got, c.want) << c.name;
  }
  EXPECT_EQ(graphresult(), grInvalidFont);  // the last refusal's code
}

}  // namespace
