// The drawing calls as programs make them, on the headless backend: which calls move the
// current position, the library's error codes, every refused argument's effect, calls made
// without an open surface, and the palette and image calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "surface/graphics.h"
#include "tests/support/headless.h"

namespace {

using Calls = wirekit::test::HeadlessGraphics;

TEST(GraphicsCodes, TakeTheLibrarysConventionalValues) {
  const std::pair<int, int> codes[] = {
      {grOk, 0},           {grNoInitGraph, -1}, {grNotDetected, -2},    {grFileNotFound, -3},
      {grInvalidDriver, -4}, {grNoLoadMem, -5}, {grNoScanMem, -6},      {grNoFloodMem, -7},
      {grFontNotFound, -8}, {grNoFontMem, -9},  {grInvalidMode, -10},   {grError, -11},
      {grIOerror, -12},    {grInvalidFont, -13}, {grInvalidFontNum, -14}, {grInvalidVersion, -18}};
  std::vector<std::string> texts;
  for (const auto& [code, value] : codes) {
    EXPECT_EQ(code, value);
    texts.emplace_back(grapherrormsg(code));
    EXPECT_NE(texts.back(), "Unknown graphics error") << value;
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "two codes share a text";
  EXPECT_LT(grUnknownSurface, grInvalidVersion);  // our own codes are outside the library's list
  EXPECT_LT(grSurfaceUnavailable, grInvalidVersion);
}

TEST(GraphicsCodes, EveryCallWithoutAnOpenSurfaceDrawsNothingAndSaysSo) {
  setenv("WIREKIT_SURFACE", "headless", 1);
  closegraph();
  std::vector<unsigned char> block(64, 0x5A);
  int pts[] = {0, 0, 10, 10, 0, 10};
  struct viewporttype vp{};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"line", [] { line(0, 0, 9, 9); }},        {"lineto", [] { lineto(5, 5); }},
      {"linerel", [] { linerel(5, 5); }},        {"moveto", [] { moveto(5, 5); }},
      {"rectangle", [] { rectangle(0, 0, 5, 5); }}, {"circle", [] { circle(9, 9, 5); }},
      {"arc", [] { arc(9, 9, 0, 90, 5); }},      {"ellipse", [] { ellipse(9, 9, 0, 90, 5, 3); }},
      {"pieslice", [] { pieslice(9, 9, 0, 90, 5); }}, {"sector", [] { sector(9, 9, 0, 90, 5, 3); }},
      {"fillellipse", [] { fillellipse(9, 9, 5, 3); }}, {"bar", [] { bar(0, 0, 5, 5); }},
      {"bar3d", [] { bar3d(0, 9, 5, 20, 3, 1); }}, {"drawpoly", [&] { drawpoly(3, pts); }},
      {"fillpoly", [&] { fillpoly(3, pts); }},    {"floodfill", [] { floodfill(3, 3, 15); }},
      {"putpixel", [] { putpixel(1, 1, 4); }},    {"cleardevice", [] { cleardevice(); }},
      {"clearviewport", [] { clearviewport(); }}, {"setviewport", [] { setviewport(0, 0, 9, 9, 1); }},
      {"getviewsettings", [&] { getviewsettings(&vp); }}, {"setcolor", [] { setcolor(3); }},
      {"setbkcolor", [] { setbkcolor(3); }},      {"setpalette", [] { setpalette(1, 2); }},
      {"setlinestyle", [] { setlinestyle(1, 0, 1); }}, {"setfillstyle", [] { setfillstyle(2, 3); }},
      {"getimage", [&] { getimage(0, 0, 3, 3, block.data()); }},
      {"putimage", [&] { putimage(0, 0, block.data(), 0); }}, {"graphdefaults", [] { graphdefaults(); }},
      {"getpixel", [] { EXPECT_EQ(getpixel(1, 1), 0u); }},
  };
  for (const auto& [name, call] : calls) {
    call();
    EXPECT_EQ(graphresult(), grNoInitGraph) << name;
  }
  EXPECT_EQ(block, std::vector<unsigned char>(64, 0x5A));
  EXPECT_EQ(getmaxcolor(), 15);  // constants of the mode need no surface
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(Calls, OnlyTheLibrarysMovingCallsMoveTheCurrentPosition) {
  struct Case { const char* name; std::function<void()> call; int x, y; };
  int pts[] = {1, 1, 50, 60, 1, 60};
  const std::vector<Case> cases = {
      {"moveto", [] { moveto(100, 50); }, 100, 50},
      {"moverel", [] { moverel(-20, 5); }, 80, 55},
      {"lineto", [] { lineto(200, 100); }, 200, 100},
      {"linerel", [] { linerel(10, -10); }, 210, 90},
      {"line", [] { line(1, 2, 3, 4); }, 210, 90},
      {"rectangle", [] { rectangle(1, 2, 30, 40); }, 210, 90},
      {"drawpoly", [&] { drawpoly(3, pts); }, 210, 90},
      {"circle", [] { circle(300, 300, 20); }, 210, 90},
      {"bar", [] { bar(0, 0, 5, 5); }, 210, 90},
      {"putpixel", [] { putpixel(7, 7, 1); }, 210, 90},
      {"cleardevice", [] { cleardevice(); }, 0, 0},
      {"moveto again", [] { moveto(33, 44); }, 33, 44},
      {"setviewport", [] { setviewport(10, 10, 100, 100, 1); }, 0, 0},
      {"moveto in the viewport", [] { moveto(5, 6); }, 5, 6},
      {"clearviewport", [] { clearviewport(); }, 0, 0},
      {"moveto a third time", [] { moveto(7, 8); }, 7, 8},
      {"graphdefaults", [] { graphdefaults(); }, 0, 0},
      {"moverel wraps at 16 bits", [] { moveto(32767, -32768); moverel(1, -1); }, -32768, 32767},
      // Steps of any int are taken at 16 bits: INT_MIN is 0 there, INT_MAX -1.
      {"moverel by the int extremes", [] {
         moveto(-1, 0);
         moverel(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
       }, -1, -1},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(getx(), c.x) << c.name;
    EXPECT_EQ(gety(), c.y) << c.name;
    EXPECT_EQ(graphresult(), grOk) << c.name;
  }
}

TEST_F(Calls, RefusedArgumentsSetGrErrorAndChangeNothing) {
  struct Case { const char* name; std::function<void()> call; std::function<bool()> unchanged; };
  const std::vector<Case> cases = {
      {"viewport left of the screen", [] { setviewport(-1, 0, 10, 10, 1); },
       [] { struct viewporttype v; getviewsettings(&v); return v.left == 0 && v.right == 639; }},
      {"viewport past the right", [] { setviewport(0, 0, 640, 10, 1); },
       [] { struct viewporttype v; getviewsettings(&v); return v.right == 639 && v.bottom == 479; }},
      {"viewport upside down", [] { setviewport(0, 50, 10, 40, 0); },
       [] { struct viewporttype v; getviewsettings(&v); return v.top == 0 && v.clip == 1; }},
      {"line style 5", [] { setlinestyle(5, 0, 1); },
       [] { struct linesettingstype l; getlinesettings(&l); return l.linestyle == 0; }},
      {"thickness 2", [] { setlinestyle(1, 0, 2); },
       [] { struct linesettingstype l; getlinesettings(&l); return l.thickness == 1 && l.linestyle == 0; }},
      {"fill pattern 13", [] { setfillstyle(13, 4); },
       [] { struct fillsettingstype f; getfillsettings(&f); return f.pattern == 1 && f.color == 15; }},
      {"fill pattern -1", [] { setfillstyle(-1, 4); },
       [] { struct fillsettingstype f; getfillsettings(&f); return f.pattern == 1; }},
      {"palette colour 64", [] { setpalette(3, 64); },
       [] { struct palettetype p; getpalette(&p); return p.colors[3] == 3; }},
      {"palette index 16", [] { setpalette(16, 1); },
       [] { struct palettetype p; getpalette(&p); return p.colors[15] == 63; }},
      {"setallpalette with 70", [] { struct palettetype p = *getdefaultpalette(); p.colors[0] = 9; p.colors[4] = 70; setallpalette(&p); },
       [] { struct palettetype p; getpalette(&p); return p.colors[0] == 0 && p.colors[4] == 4; }},
      {"setallpalette null", [] { setallpalette(nullptr); },
       [] { struct palettetype p; getpalette(&p); return p.colors[1] == 1; }},
      {"aspect 0", [] { setaspectratio(0, 100); },
       [] { int x, y; getaspectratio(&x, &y); return x == 10000 && y == 10000; }},
      {"aspect negative", [] { setaspectratio(100, -3); },
       [] { int x, y; getaspectratio(&x, &y); return x == 10000 && y == 10000; }},
      {"drawpoly null", [] { drawpoly(3, nullptr); }, [] { return getpixel(0, 0) == 0; }},
      {"fillpoly negative count", [] { int p[] = {0, 0}; fillpoly(-2, p); }, [] { return getpixel(0, 0) == 0; }},
      {"getimage null", [] { getimage(0, 0, 5, 5, nullptr); }, [] { return true; }},
      {"putimage null", [] { putimage(0, 0, nullptr, COPY_PUT); }, [] { return getpixel(0, 0) == 0; }},
      {"putimage op 5", [] { unsigned char b[40] = {2, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF}; putimage(0, 0, b, 5); },
       [] { return getpixel(0, 0) == 0; }},
      {"getlinesettings null", [] { getlinesettings(nullptr); }, [] { return true; }},
      {"getpalette null", [] { getpalette(nullptr); }, [] { return true; }},
      {"setfillpattern null", [] { setfillpattern(nullptr, 3); },
       [] { struct fillsettingstype f; getfillsettings(&f); return f.pattern == 1; }},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(graphresult(), grError) << c.name;
    EXPECT_TRUE(c.unchanged()) << c.name;
  }
}

TEST_F(Calls, WholeScreenImageIsPastTheSixteenBitLimit) {
  EXPECT_EQ(imagesize(0, 0, getmaxx(), getmaxy()), 0xFFFFu);
  EXPECT_EQ(imagesize(0, 0, 99, 99), 4u + 100u * 4u * 13u);
  EXPECT_EQ(imagesize(99, 99, 0, 0), imagesize(0, 0, 99, 99));
  std::vector<unsigned char> block(0xFFFF, 0x77);  // what a program gets for 0xFFFF bytes
  getimage(0, 0, getmaxx(), getmaxy(), block.data());
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(block, std::vector<unsigned char>(0xFFFF, 0x77));
  // The largest images that fit are taken whole: 127 rows of the full width.
  ASSERT_LT(imagesize(0, 0, 639, 126), 0xFFFFu);
  getimage(0, 0, 639, 126, block.data());
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(Calls, BackgroundIsPaletteRegisterZeroAndDefaultsComeBack) {
  setbkcolor(BLUE);
  EXPECT_EQ(getbkcolor(), BLUE);
  struct palettetype p;
  getpalette(&p);
  EXPECT_EQ(p.colors[0], 1);
  setbkcolor(BROWN);
  getpalette(&p);
  EXPECT_EQ(p.colors[0], 20) << "brown is hardware colour 20";
  setbkcolor(BLACK);
  getpalette(&p);
  EXPECT_EQ(p.colors[0], 0);
  setpalette(5, 63);
  setcolor(9);
  setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
  setfillstyle(HATCH_FILL, 4);
  setwritemode(XOR_PUT);
  setviewport(5, 5, 50, 50, 0);
  setaspectratio(3, 4);
  graphdefaults();
  getpalette(&p);
  EXPECT_EQ(p.colors[5], 5);
  EXPECT_EQ(getcolor(), getmaxcolor());
  struct linesettingstype l;
  getlinesettings(&l);
  EXPECT_EQ(l.linestyle, SOLID_LINE);
  EXPECT_EQ(l.thickness, NORM_WIDTH);
  struct fillsettingstype f;
  getfillsettings(&f);
  EXPECT_EQ(f.pattern, SOLID_FILL);
  EXPECT_EQ(f.color, 15);
  struct viewporttype v;
  getviewsettings(&v);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.clip, 1);
  int xa, ya;
  getaspectratio(&xa, &ya);
  EXPECT_EQ(xa, ya);
  line(0, 0, 0, 0);
  line(0, 0, 0, 0);  // copy mode again: the pixel stays
  EXPECT_EQ(getpixel(0, 0), 15u);
  EXPECT_EQ(getpalettesize(), 16);
  EXPECT_EQ(getdefaultpalette()->size, 16);
  EXPECT_EQ(getdefaultpalette()->colors[6], 20);
}

TEST_F(Calls, SetAllPaletteLeavesMinusOneEntriesAlone) {
  struct palettetype p;
  p.size = 16;
  for (int i = 0; i < 16; ++i) p.colors[i] = -1;
  p.colors[2] = 40;
  setallpalette(&p);
  EXPECT_EQ(graphresult(), grOk);
  struct palettetype now;
  getpalette(&now);
  EXPECT_EQ(now.colors[2], 40);
  EXPECT_EQ(now.colors[3], 3);
}

TEST_F(Calls, FillPatternIsReadBackAndUsed) {
  const char pattern[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<char>(0x80)};
  setfillpattern(pattern, 12);
  char back[8] = {};
  getfillpattern(back);
  EXPECT_EQ(std::string(back, 8), std::string(pattern, 8));
  struct fillsettingstype f;
  getfillsettings(&f);
  EXPECT_EQ(f.pattern, USER_FILL);
  EXPECT_EQ(f.color, 12);
  bar(0, 0, 7, 7);
  EXPECT_EQ(getpixel(7, 0), 12u);  // row 0 is 00000001
  EXPECT_EQ(getpixel(6, 0), 0u);
  EXPECT_EQ(getpixel(0, 7), 12u);  // row 7 is 10000000
}

TEST_F(Calls, ViewportMakesCoordinatesRelative) {
  setviewport(100, 50, 300, 200, 1);
  putpixel(0, 0, 4);
  EXPECT_EQ(getpixel(0, 0), 4u);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  EXPECT_EQ(getpixel(100, 50), 4u);
  EXPECT_EQ(getpixel(0, 0), 0u);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  EXPECT_EQ(getpixel(640, 480), 0u);
}

}  // namespace
