// The VGA screen model: lines, dots, bars, the palette registers, the DAC and colour resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "surface/model/screen.h"
#include "tests/support/reference_line.h"

namespace {

using wirekit::surface::Rgb8;
using wirekit::surface::Screen;

int lit_pixels(const Screen& s) {
  int n = 0;
  for (auto p : s.pixels()) n += p != 0;
  return n;
}

TEST(ScreenPalette, DefaultColoursAreTheSixteenEgaColours) {
  const Screen s;
  const Rgb8 ega[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
                        {170, 0, 0},     {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
                        {85, 85, 85},    {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                        {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  const int registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(s.palette_register(i), registers[i]) << i;
    const Rgb8 c = s.shown_colour(i);
    EXPECT_EQ(c, ega[i]) << "index " << i << " shows " << int(c.r) << "," << int(c.g) << ","
                         << int(c.b);
  }
}

TEST(ScreenPalette, SetRgbKeepsTopSixBitsOfLowByteAndRecoloursDrawnPixels) {
  struct Case { int value; std::uint8_t level; std::uint8_t shown; };
  const Case cases[] = {{0, 0, 0},    {3, 0, 0},       {4, 1, 4},        {32, 8, 32},
                        {255, 63, 255}, {0x1FC, 63, 255}, {-1, 63, 255}, {128, 32, 130}};
  for (const Case& c : cases) {
    Screen s;
    s.put_pixel(10, 10, 4);  // drawn before the change
    s.set_rgb(4, c.value, 0, 0);
    EXPECT_EQ(s.dac(4)[0], c.level) << c.value;
    EXPECT_EQ(s.shown(10, 10), (Rgb8{c.shown, 0, 0})) << c.value;
  }
}

TEST(ScreenPalette, RegisterChangeRecoloursAndResolveUsesIt) {
  Screen s;
  s.put_pixel(0, 0, 6);
  s.set_palette_register(6, 63);  // index 6 now shows bright white
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes);
  s.resolve(rgb);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_EQ(rgb[3], 0);  // the next pixel is still black
}

TEST(ScreenPalette, OutOfRangeCallsChangeNothing) {
  Screen s;
  const auto before = s.shown_colour(15);
  s.set_rgb(64, 255, 0, 0);
  s.set_rgb(-1, 255, 0, 0);
  s.set_palette_register(16, 0);
  s.set_palette_register(3, 64);
  EXPECT_EQ(s.shown_colour(15), before);
  EXPECT_EQ(s.palette_register(3), 3);
  EXPECT_EQ(s.palette_register(99), 0);
}

// Lines of every direction: drawn once in XOR mode over a blank screen, each pixel is visited
// exactly once (a second visit would turn it back to 0), both ends are lit, and the pixel count
// is the longer side plus one.
TEST(ScreenLine, EachPixelOnceBothEndsIncluded) {
  struct Case { int x0, y0, x1, y1; };
  const Case cases[] = {{10, 10, 10, 10}, {0, 0, 639, 0},   {5, 400, 5, 3},   {0, 0, 479, 479},
                        {250, 250, 50, 50}, {250, 250, 449, 450}, {600, 20, 17, 301},
                        {3, 470, 630, 466}};
  for (const Case& c : cases) {
    Screen s;
    s.set_write_mode(1);
    s.set_color(2);
    const auto visited = s.line(c.x0, c.y0, c.x1, c.y1);
    const int expected = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)) + 1;
    EXPECT_EQ(visited, std::size_t(expected));
    EXPECT_EQ(lit_pixels(s), expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(s.pixel(c.x0, c.y0), 2);
    EXPECT_EQ(s.pixel(c.x1, c.y1), 2);
    for (auto p : s.pixels()) ASSERT_TRUE(p == 0 || p == 2);
  }
}

TEST(ScreenLine, XorTwiceRestoresTheScreenAlsoAcrossEarlierDots) {
  Screen s;
  for (int i = 0; i < 400; ++i) s.put_pixel(100 + (i * 3) % 300, 100 + (i * 7) % 300, 4 + i % 4);
  const std::vector<std::uint8_t> before(s.pixels().begin(), s.pixels().end());
  s.set_write_mode(1);
  s.set_color(2);
  for (int x = 50; x < 450; x += 7) {
    s.line(250, 250, x, 50);
    s.line(250, 250, x, 50);
    s.line(250, 250, x, 450);
    s.line(250, 250, x, 450);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.pixels().begin()));
}

TEST(ScreenLine, XorCombinesWithWhatIsThereAndCopyOverwrites) {
  Screen s;
  s.put_pixel(5, 5, 4);
  s.set_write_mode(1);
  s.set_color(2);
  s.line(5, 5, 5, 5);
  EXPECT_EQ(s.pixel(5, 5), 6);
  s.set_write_mode(7);  // ignored: still exclusive-or
  s.line(5, 5, 5, 5);
  EXPECT_EQ(s.pixel(5, 5), 4);
  s.set_write_mode(0);
  s.line(5, 5, 5, 5);
  EXPECT_EQ(s.pixel(5, 5), 2);
  s.set_write_mode(1);
  s.put_pixel(5, 5, 9);  // a dot is a plain store whatever the mode
  EXPECT_EQ(s.pixel(5, 5), 9);
}

TEST(ScreenLine, OffScreenPixelsAreSkippedAtEveryEdge) {
  Screen s;
  s.set_color(1);
  s.line(-10, 5, 10, 5);
  s.line(630, 7, 700, 7);
  s.line(3, -100, 3, 2);
  s.line(8, 470, 8, 900);
  s.line(-32768, -32768, 32767, 32767);  // the diagonal crosses the whole screen
  s.line(-5, -5, -1, -100);              // entirely off the screen
  // 11 + 10 + 3 + 10 on-screen pixels, 480 of the diagonal, which shares (5, 5) with the first.
  EXPECT_EQ(lit_pixels(s), 11 + 10 + 3 + 10 + 480 - 1);
  EXPECT_EQ(s.pixel(0, 5), 1);
  EXPECT_EQ(s.pixel(639, 7), 1);
  EXPECT_EQ(s.pixel(3, 0), 1);
  EXPECT_EQ(s.pixel(8, 479), 1);
  EXPECT_EQ(s.pixel(479, 479), 1);
}

// line() keeps its path (solid thin or styled, copy or exclusive-or) and clip rectangle with
// the state: each step changes one setting, and the lines drawn after it must be those of a
// fresh screen given the same settings directly.
TEST(ScreenLine, FollowsEveryChangeOfStyleModeAndViewport) {
  struct Settings {
    int style, thickness, mode;
    int left, top, right, bottom;
    bool clip;
  };
  const Settings steps[] = {
      {1, 1, 0, 0, 0, 639, 479, true},     {0, 1, 0, 0, 0, 639, 479, true},
      {0, 1, 1, 0, 0, 639, 479, true},     {0, 1, 1, 100, 80, 300, 200, true},
      {0, 3, 1, 100, 80, 300, 200, true},  {0, 1, 1, 100, 80, 300, 200, true},
      {0, 1, 0, 100, 80, 300, 200, false}, {0, 1, 0, 50, 60, 60, 70, true},
      {2, 1, 0, 50, 60, 60, 70, true},     {0, 1, 1, 0, 0, 639, 479, true},
  };
  const auto apply = [](Screen& s, const Settings& t) {
    ASSERT_EQ(s.set_line_style(t.style, 0, t.thickness), wirekit::surface::Outcome::ok);
    s.set_write_mode(t.mode);
    ASSERT_EQ(s.set_viewport(t.left, t.top, t.right, t.bottom, t.clip),
              wirekit::surface::Outcome::ok);
  };
  const auto draw = [](Screen& s) {
    for (int i = 0; i < 24; ++i) s.line(-40 + 37 * i, 300 - 23 * i, 15 * i, -20 + 29 * i);
    s.line(-10, -10, 30, 25);  // through the smallest viewport too
    s.line(12, -4, 0, 20);
  };
  Screen stepped;
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    apply(stepped, steps[k]);
    stepped.clear();
    draw(stepped);
    Screen fresh;
    apply(fresh, steps[k]);
    draw(fresh);
    ASSERT_TRUE(std::equal(stepped.pixels().begin(), stepped.pixels().end(),
                           fresh.pixels().begin()))
        << "step " << k;
    EXPECT_GT(lit_pixels(fresh), 0) << "step " << k;
  }
}

// Modes, pages and viewports (clipping on and off) that drawing is checked through.
struct ViewCase {
  wirekit::surface::PageLayout layout;
  int page, left, top, right, bottom;
  bool clip;
};
constexpr ViewCase view_cases[] = {
    {{640, 480, 1}, 0, 0, 0, 639, 479, true},    {{640, 480, 1}, 0, 100, 80, 300, 200, true},
    {{640, 480, 1}, 0, 100, 80, 300, 200, false}, {{640, 350, 2}, 1, 0, 0, 639, 349, true},
    {{640, 350, 2}, 1, 250, 40, 639, 349, false}, {{640, 200, 4}, 3, 7, 9, 70, 90, true},
};

// A screen in the case's mode, on its page, with its viewport.
void enter(Screen& s, const ViewCase& c) {
  ASSERT_EQ(s.set_mode(c.layout, 10000, 10000), wirekit::surface::Outcome::ok);
  ASSERT_EQ(s.set_active_page(c.page), wirekit::surface::Outcome::ok);
  ASSERT_EQ(s.set_viewport(c.left, c.top, c.right, c.bottom, c.clip),
            wirekit::surface::Outcome::ok);
}

// Viewport coordinates are drawn at the viewport's offset on the active page, clipped to the
// viewport or only to the page, and wrapped to 16 bits: each line must give the pixels and the
// count of the reference walk at the absolute, wrapped coordinates, on the page of a fresh
// screen in the same mode.
TEST(ScreenLine, ViewportOffsetPageAndSixteenBitWrapMatchTheWalk) {
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {{5, 6, 60, 41},     {-30, -20, 40, 50},     {90, 10, -90, 70},
                        {0, 0, 0, 0},       {65536 + 12, 5, 30, 65536 + 40}, {-65536 + 3, 8, 3, 8},
                        {199, 119, 0, 0},   {400, 300, 500, 390},   {-100, 150, -100, 10},
                        {210, 90, 290, 110}, {380, 100, 420, 120}};  // inside the page's box
  for (const ViewCase& c : view_cases) {
    for (int mode : {0, 1}) {
      Screen s;
      enter(s, c);
      if (HasFatalFailure()) return;
      s.set_write_mode(mode);
      const int w = c.layout.width, h = c.layout.height;
      std::vector<std::uint8_t> expected(std::size_t(w) * std::size_t(h));
      const wirekit::surface::PixelBuffer page{expected.data(), w, h, w};
      const wirekit::surface::ClipRect clip =
          c.clip ? wirekit::surface::ClipRect{c.left, c.top, c.right, c.bottom}
                 : wirekit::surface::ClipRect{0, 0, w - 1, h - 1};
      const auto op = mode == 1 ? wirekit::surface::LineOp::exclusive_or
                                : wirekit::surface::LineOp::copy;
      for (int colour = 1; const Line& l : lines) {
        s.set_color(colour);
        const auto wrap = [](int v) { return int(std::int16_t(v)); };
        const std::size_t want =
            wirekit::test::reference_line(page, clip, c.left + wrap(l.x0), c.top + wrap(l.y0),
                                          c.left + wrap(l.x1), c.top + wrap(l.y1),
                                          std::uint8_t(colour), op);
        EXPECT_EQ(s.line(l.x0, l.y0, l.x1, l.y1), want)
            << "page " << c.page << " viewport " << c.left << "," << c.top << " line " << l.x0
            << "," << l.y0;
        colour = colour % 15 + 1;
      }
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), s.pixels().begin()))
          << "page " << c.page << " viewport " << c.left << "," << c.top << " clip " << c.clip
          << " mode " << mode;
      EXPECT_GT(lit_pixels(s), 0);
    }
  }
}

// Single pixels through the same cases: stored where the clip holds them (the viewport with
// clipping on, else the page), read anywhere on the page and 0 off it, positions wrapped at
// 16 bits; each put marks the screen drawn.
TEST(ScreenPixel, ViewportClipPageAndSixteenBitWrapDecideWhereItLands) {
  const int xs[] = {0, 1, 63, 200, 201, -1, -7, -100, 539, 540, 639, 65536 + 5, -65536 + 9, 1 << 30};
  const int ys[] = {0, 3, 81, 120, 121, -1, -9, -80, 279, 280, 479, 65536 + 2, -65536 + 4};
  for (const ViewCase& c : view_cases) {
    Screen s;
    enter(s, c);
    if (HasFatalFailure()) return;
    const int w = c.layout.width, h = c.layout.height;
    std::vector<std::uint8_t> expected(std::size_t(w) * std::size_t(h));
    int colour = 1;
    for (const int x : xs) {
      for (const int y : ys) {
        const int ax = c.left + int(std::int16_t(x)), ay = c.top + int(std::int16_t(y));
        const bool on_page = ax >= 0 && ax < w && ay >= 0 && ay < h;
        const bool kept = c.clip ? ax >= c.left && ax <= c.right && ay >= c.top && ay <= c.bottom
                                 : on_page;
        const auto before = s.generation();
        s.put_pixel(x, y, colour + 32);  // taken modulo 16
        if (kept) {
          expected[std::size_t(ay) * std::size_t(w) + std::size_t(ax)] = std::uint8_t(colour);
          EXPECT_NE(s.generation(), before) << x << "," << y;
        }
        const int want = on_page ? expected[std::size_t(ay) * std::size_t(w) + std::size_t(ax)] : 0;
        ASSERT_EQ(s.get_pixel(x, y), want) << "page " << c.page << " viewport " << c.left << ","
                                           << c.top << " clip " << c.clip << " at " << x << "," << y;
        colour = colour % 15 + 1;
      }
    }
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), s.pixels().begin()))
        << "page " << c.page << " viewport " << c.left << "," << c.top << " clip " << c.clip;
    EXPECT_GT(lit_pixels(s), 0);
  }
}

// Presenters compare generations: every line, drawn or wholly clipped away, solid or styled,
// must change it, and reading it twice with nothing drawn between must not.
TEST(ScreenLine, EveryLineChangesTheGenerationAndReadingItDoesNot) {
  struct Case {
    const char* name;
    int style, x0, y0, x1, y1;
  };
  const Case cases[] = {{"inside", 0, 10, 10, 40, 20},  {"crossing an edge", 0, -5, 10, 40, 20},
                        {"wholly outside", 0, -50, -5, -9, -1}, {"styled", 1, 10, 10, 40, 20},
                        {"wrapped", 0, 65536 + 10, 10, 40, 20}};
  for (const Case& c : cases) {
    Screen s;
    ASSERT_EQ(s.set_line_style(c.style, 0, 1), wirekit::surface::Outcome::ok);
    const auto before = s.generation();
    EXPECT_EQ(s.generation(), before) << c.name;
    s.line(c.x0, c.y0, c.x1, c.y1);
    const auto after = s.generation();
    EXPECT_NE(after, before) << c.name;
    EXPECT_EQ(s.generation(), after) << c.name;
    s.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_NE(s.generation(), after) << c.name << ", drawn again";
  }
}

TEST(ScreenBar, BothCornersIncludedAnyOrderClipped) {
  Screen s;
  s.set_fill_style(1, 12);
  EXPECT_EQ(s.bar(10, 20, 12, 21), 6u);
  EXPECT_EQ(s.pixel(10, 20), 12);
  EXPECT_EQ(s.pixel(12, 21), 12);
  EXPECT_EQ(s.pixel(13, 21), 0);
  EXPECT_EQ(s.pixel(12, 22), 0);
  EXPECT_EQ(s.bar(31, 41, 30, 40), 4u);  // corners swapped
  EXPECT_EQ(s.bar(-5, -5, 0, 0), 1u);    // clipped to the one on-screen pixel
  EXPECT_EQ(s.bar(700, 0, 800, 10), 0u);
  EXPECT_EQ(s.bar(0, 479, 639, 600), 640u);
  EXPECT_EQ(lit_pixels(s), 6 + 4 + 1 + 640);
}

TEST(ScreenBar, IgnoresWriteModeAndPatternZeroFillsWithBackground) {
  Screen s;
  s.put_pixel(1, 1, 7);
  s.set_write_mode(1);
  s.set_fill_style(1, 3);
  s.bar(0, 0, 2, 2);
  EXPECT_EQ(s.pixel(1, 1), 3);
  s.set_fill_style(0, 3);
  s.bar(0, 0, 1, 1);
  EXPECT_EQ(s.pixel(1, 1), 0);
  EXPECT_EQ(s.pixel(2, 2), 3);
}

TEST(ScreenBasics, ColoursTakenModuloSixteenAndClearBlanks) {
  Screen s;
  s.set_color(18);
  EXPECT_EQ(s.color(), 2);
  s.put_pixel(639, 479, 17);
  EXPECT_EQ(s.pixel(639, 479), 1);
  s.put_pixel(640, 0, 5);  // off the screen: nothing
  s.put_pixel(-1, 0, 5);
  EXPECT_EQ(lit_pixels(s), 1);
  EXPECT_EQ(s.pixel(-1, 0), 0);
  s.clear();
  EXPECT_EQ(lit_pixels(s), 0);
}

}  // namespace

namespace {

using wirekit::surface::Outcome;

TEST(ScreenModes, LayoutsThatDoNotFitOrHaveNoPixelsAreRefusedChangingNothing) {
  struct Case { int w, h, pages, xasp, yasp; };
  const Case refused[] = {{640, 480, 2, 1, 1}, {640, 350, 3, 1, 1}, {800, 200, 1, 1, 1},
                          {640, 481, 1, 1, 1}, {0, 200, 1, 1, 1},   {640, 200, 0, 1, 1},
                          {640, 200, 1, 0, 1}, {640, 200, 1, 1, -1}};
  Screen s;
  s.put_pixel(3, 3, 5);
  for (const Case& c : refused) {
    EXPECT_EQ(s.set_mode({c.w, c.h, c.pages}, c.xasp, c.yasp), Outcome::bad_argument)
        << c.w << "x" << c.h << "x" << c.pages;
    EXPECT_EQ(s.page_height(), 480);
    EXPECT_EQ(s.pixel(3, 3), 5);
  }
}

// Pages lie one after another: drawing past a page's last row or column must not reach the
// next page, whichever primitive does it.
TEST(ScreenModes, DrawingPastThePageNeverReachesAnotherPage) {
  Screen s;
  ASSERT_EQ(s.set_mode({640, 200, 4}, 4167, 10000), Outcome::ok);
  ASSERT_EQ(s.set_active_page(1), Outcome::ok);
  s.set_color(9);
  s.line(-50, 150, 700, 260);
  s.bar(600, 190, 700, 300);
  s.circle(320, 199, 60);
  s.fill_ellipse(0, 0, 100, 100);
  s.put_pixel(639, 200, 9);
  for (int page : {0, 2, 3}) {
    ASSERT_EQ(s.set_active_page(page), Outcome::ok);
    EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), 0),
              std::ptrdiff_t(s.pixels().size()))
        << "page " << page;
  }
  ASSERT_EQ(s.set_active_page(1), Outcome::ok);
  EXPECT_EQ(s.pixel(639, 199), 15);  // the bar, in the default fill colour
  EXPECT_EQ(s.pixels().size(), std::size_t{640} * 200);
}

}  // namespace
