// Graphics text on the screen model: golden pictures of every font, direction and
// justification, and the properties that hold for any text: its box, clipping, exclusive-or,
// scaling and the settings' checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "surface/model/font.h"
#include "surface/model/font_data.h"
#include "surface/model/screen_text.h"
#include "tests/support/golden.h"

namespace {

using namespace wirekit::surface;

struct Canvas {
  Screen screen;
  TextPainter painter;
  TextStyle style;
  TextClip clip;

  std::size_t text(int x, int y, std::string_view t) {
    return painter.draw(screen, style, clip, x, y, t);
  }
  void font(int f, int direction, int size) {
    ASSERT_EQ(set_text_style(style, f, direction, size), Outcome::ok);
  }
  void justify(int h, int v) { ASSERT_EQ(set_text_justify(style, h, v), Outcome::ok); }
  // A small cross around (x, y), its centre left free so the text under it shows.
  void mark(int x, int y, int colour) {
    for (int d = 3; d <= 5; ++d) {
      screen.put_pixel(x - d, y, colour);
      screen.put_pixel(x + d, y, colour);
      screen.put_pixel(x, y - d, colour);
      screen.put_pixel(x, y + d, colour);
    }
  }
};

// The smallest rectangle holding every lit pixel; left > right when none is lit.
struct Ink {
  int left = Screen::width, top = Screen::height, right = -1, bottom = -1;
  friend bool operator==(const Ink&, const Ink&) = default;
};
Ink ink(const Screen& s) {
  Ink b;
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x)
      if (s.pixel(x, y) != 0) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}
std::ostream& operator<<(std::ostream& o, const Ink& b) {
  return o << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

int lit(const Screen& s) {
  return int(std::count_if(s.pixels().begin(), s.pixels().end(), [](auto p) { return p != 0; }));
}

// --- Golden pictures -----------------------------------------------------------------------

TEST(TextGolden, BitmapFontAllCodesAndSizes) {
  Canvas c;
  // The 256 codes as 16 strings of 16, so box pieces meet their neighbours.
  c.font(0, 0, 2);
  for (int row = 0; row < 16; ++row) {
    std::string line;
    for (int col = 0; col < 16; ++col) line += char(row * 16 + col);
    c.screen.set_color(row % 2 ? 15 : 11);
    c.text(8, 8 + row * 18, line);
  }
  c.screen.set_color(14);
  for (int size = 1; size <= 4; ++size) {
    c.font(0, 0, size);
    c.text(290, 8 + (size - 1) * (size + 14) * 2, "Size " + std::to_string(size));
  }
  c.screen.set_color(10);
  c.font(0, 0, 1);
  c.text(290, 200, "\xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB");
  c.text(290, 208, "\xBA\x01\x02\xBA\x03\x04\xBA \xB3\x05\xB3\x06\xB3 \xE0\xE1\xE2\xE3\xE4\xE5");
  c.text(290, 216, "\xC8\xCD\xCD\xCA\xCD\xCD\xBC \xC0\xC4\xC1\xC4\xD9 \xF1\xF2\xF3\xF6\xF7\xFB");
  ASSERT_EQ(set_user_char_size(c.style, 3, 1, 5, 2), Outcome::ok);
  c.font(0, 0, 0);
  c.screen.set_color(13);
  c.text(290, 240, "User 3x2");
  EXPECT_TRUE(wirekit::test::matches_golden(capture(c.screen), "text-bitmap"));
}

TEST(TextGolden, EveryStrokedFont) {
  Canvas c;
  for (int f = 1; f <= last_font; ++f) {
    c.font(f, 0, 2);
    c.screen.set_color(f + 5);
    c.text(8, 4 + (f - 1) * 40, std::to_string(f) + " " + font_name(f) +
                                     ": The quick brown fox, 0123 AaBbGg!?");
  }
  ASSERT_EQ(set_user_char_size(c.style, 3, 4, 2, 3), Outcome::ok);
  c.font(1, 0, 0);
  c.screen.set_color(15);
  c.text(8, 410, "User 3/4 x 2/3");
  c.font(4, 0, 5);
  c.text(400, 405, "Big");
  EXPECT_TRUE(wirekit::test::matches_golden(capture(c.screen), "text-stroked"));
}

// Four panels (bitmap and stroked, each horizontal and vertical) of the nine justifications,
// each anchor marked with a red cross.
TEST(TextGolden, JustificationInBothDirections) {
  Canvas c;
  for (int panel = 0; panel < 4; ++panel) {
    const int px = (panel % 2) * 320, py = (panel / 2) * 240;
    const bool stroked = panel % 2 == 1, vertical = panel >= 2;
    c.font(stroked ? 1 : 0, vertical ? 1 : 0, stroked ? 3 : 2);
    for (int h = 0; h < 3; ++h) {
      for (int v = 0; v < 3; ++v) {
        const int x = px + 60 + h * 100, y = py + 45 + (2 - v) * 75;
        c.justify(h, v);
        c.screen.set_color(v * 3 + h + 6);
        c.text(x, y, "Hg");
        c.mark(x, y, 12);
      }
    }
  }
  EXPECT_TRUE(wirekit::test::matches_golden(capture(c.screen), "text-justify"));
}

// Text crossing each side of a clip rectangle (outlined in grey) and exclusive-or text over a
// bar and over itself.
TEST(TextGolden, ClippedAndExclusiveOr) {
  Canvas c;
  c.screen.set_color(8);
  c.screen.line(99, 99, 400, 99);
  c.screen.line(99, 300, 400, 300);
  c.screen.line(99, 99, 99, 300);
  c.screen.line(400, 99, 400, 300);
  c.clip = {0, 0, 100, 100, 399, 299};
  c.screen.set_color(14);
  c.font(0, 0, 3);
  c.text(60, 90, "Clipped left+top");
  c.text(300, 280, "right+bottom");
  c.font(1, 1, 4);
  c.screen.set_color(11);
  c.text(110, 150, "Upward past the edge");
  c.clip = {};
  c.screen.set_fill_style(1, 4);
  c.screen.bar(420, 100, 620, 200);
  c.screen.set_write_mode(1);
  c.screen.set_color(15);
  c.font(0, 0, 2);
  c.text(400, 140, "XOR over a bar");
  c.font(8, 0, 4);
  c.text(420, 220, "XOR");
  c.text(428, 226, "XOR");
  EXPECT_TRUE(wirekit::test::matches_golden(capture(c.screen), "text-clip-xor"));
}

// --- Layout ---------------------------------------------------------------------------------

TEST(TextLayout, BitmapWidthAndHeightScaleByWholeFactors) {
  struct Case { int size, multx, divx, multy, divy, width, height; };
  const Case cases[] = {{1, 1, 1, 1, 1, 8 * 5, 8},   {2, 1, 1, 1, 1, 16 * 5, 16},
                        {10, 1, 1, 1, 1, 80 * 5, 80}, {0, 1, 1, 1, 1, 8 * 5, 8},
                        {0, 3, 1, 5, 2, 24 * 5, 16},  {0, 1, 3, 1, 3, 8 * 5, 8}};
  for (const Case& k : cases) {
    TextStyle s;
    ASSERT_EQ(set_user_char_size(s, k.multx, k.divx, k.multy, k.divy), Outcome::ok);
    ASSERT_EQ(set_text_style(s, 0, 0, k.size), Outcome::ok);
    EXPECT_EQ(text_width(s, "Hello"), k.width) << "size " << k.size;
    EXPECT_EQ(text_height(s), k.height) << "size " << k.size;
  }
}

// textheight of every stroked font at every charsize: the unscaled height at charsize 4 (28,
// and 7 for the small font) times the size's factor, 3/5 2/3 3/4 1 4/3 5/3 2 8/3 3 10/3, its
// fraction dropped.
TEST(TextLayout, StrokedHeightsFollowTheSizeTable) {
  const int tall[max_char_size] = {16, 18, 21, 28, 37, 46, 56, 74, 84, 93};
  const int small[max_char_size] = {4, 4, 5, 7, 9, 11, 14, 18, 21, 23};
  for (int f = 1; f <= last_font; ++f) {
    const int* expected = f == 2 ? small : tall;
    EXPECT_EQ(natural_height(f), expected[3]) << font_name(f);
    for (int size = 1; size <= max_char_size; ++size) {
      for (int direction : {0, 1}) {
        TextStyle s;
        ASSERT_EQ(set_text_style(s, f, direction, size), Outcome::ok);
        EXPECT_EQ(text_height(s), expected[size - 1]) << font_name(f) << " size " << size;
      }
    }
  }
}

// User factors of 21 over the unscaled height make a font unit one pixel along the text, so
// widths there are the sum of the characters' units; every charsize scales that by its factor.
TEST(TextLayout, StrokedWidthsAreTheUnitsScaledByTheSizeFactor) {
  const std::string text = "Wirekit draws 42 labels.";
  for (int f = 1; f <= last_font; ++f) {
    TextStyle s;
    ASSERT_EQ(set_user_char_size(s, 21, natural_height(f), 1, 1), Outcome::ok);
    ASSERT_EQ(set_text_style(s, f, 0, 0), Outcome::ok);
    int units = 0;
    for (char ch : text) units += text_width(s, std::string(1, ch));
    EXPECT_EQ(text_width(s, text), units) << font_name(f);
    EXPECT_GT(text_width(s, "W"), text_width(s, "i")) << font_name(f);
    EXPECT_EQ(text_width(s, "\x01\x80\xFF"), 0) << "codes without a glyph take no room";
    for (int size = 1; size <= max_char_size; ++size) {
      ASSERT_EQ(set_text_style(s, f, 0, size), Outcome::ok);
      const SizeFactor k = size_factor(size);
      // units x height x n / (21 d), rounded to the nearest pixel.
      const long long num = 1LL * units * natural_height(f) * k.n, den = 21LL * k.d;
      EXPECT_EQ(text_width(s, text), (2 * num + den) / (2 * den)) << font_name(f) << " " << size;
    }
  }
}

TEST(TextLayout, StrokedSizeGrowsSmoothlyWithCharsizeAndUserFactors) {
  for (int f = 1; f <= last_font; ++f) {
    TextStyle s;
    int previous_h = 0, previous_w = 0;
    for (int size = 1; size <= max_char_size; ++size) {
      ASSERT_EQ(set_text_style(s, f, 0, size), Outcome::ok);
      const int h = text_height(s), w = text_width(s, "Sample");
      EXPECT_GE(h, previous_h) << font_name(f) << " size " << size;
      EXPECT_GT(w, previous_w) << font_name(f) << " size " << size;
      previous_h = h;
      previous_w = w;
    }
    ASSERT_EQ(set_text_style(s, f, 0, 4), Outcome::ok);
    const int natural_w = text_width(s, "Sample"), natural_h = text_height(s);
    ASSERT_EQ(set_user_char_size(s, 2, 1, 3, 2), Outcome::ok);
    ASSERT_EQ(set_text_style(s, f, 0, 0), Outcome::ok);
    EXPECT_NEAR(text_width(s, "Sample"), 2 * natural_w, 1) << font_name(f);
    EXPECT_NEAR(text_height(s), 1.5 * natural_h, 1.5) << font_name(f);
    // However small the factors, the text keeps a row.
    ASSERT_EQ(set_user_char_size(s, 1, 32767, 1, 32767), Outcome::ok);
    EXPECT_EQ(text_height(s), 1) << font_name(f);
    EXPECT_EQ(text_width(s, "Sample"), 0) << font_name(f);
  }
}

// A string of full blocks lights its whole box, so its ink is the box the justification gave.
TEST(TextLayout, JustificationPlacesTheBoxInBothDirections) {
  struct Case { int direction, h, v, left, top, right, bottom; };
  // Text 4 blocks at charsize 2: 64 along, 16 across; anchor (300, 200).
  const Case cases[] = {
      {0, 0, 2, 300, 200, 363, 215}, {0, 1, 2, 268, 200, 331, 215}, {0, 2, 2, 237, 200, 300, 215},
      {0, 0, 1, 300, 192, 363, 207}, {0, 0, 0, 300, 185, 363, 200}, {0, 1, 1, 268, 192, 331, 207},
      {1, 0, 2, 300, 200, 315, 263}, {1, 2, 0, 285, 137, 300, 200}, {1, 1, 1, 292, 168, 307, 231},
      {1, 2, 2, 285, 200, 300, 263}, {1, 0, 0, 300, 137, 315, 200}};
  for (const Case& k : cases) {
    Canvas c;
    c.font(0, k.direction, 2);
    c.justify(k.h, k.v);
    const std::size_t written = c.text(300, 200, "\xDB\xDB\xDB\xDB");
    EXPECT_EQ(ink(c.screen), (Ink{k.left, k.top, k.right, k.bottom}))
        << "direction " << k.direction << " justify " << k.h << "," << k.v;
    EXPECT_EQ(written, std::size_t(64 * 16));
  }
}

// Vertical text is the horizontal picture turned a quarter left: the first character at the
// bottom, the tops of the letters to the left.
TEST(TextLayout, VerticalTextIsHorizontalTurnedLeft) {
  for (int f = 0; f <= last_font; ++f) {
    Canvas across, up;
    across.font(f, 0, 2);
    up.font(f, 1, 2);
    across.text(100, 100, "Lg7");
    up.text(100, 100, "Lg7");
    const Ink a = ink(across.screen);
    ASSERT_LE(a.left, a.right);
    // Horizontal text with its top-left box corner at (100, 100); vertical text's box has its
    // top-left at (100, 100) too, with the width running up from its bottom.
    const int length = text_width(across.style, "Lg7");
    for (int y = a.top; y <= a.bottom; ++y)
      for (int x = a.left; x <= a.right; ++x) {
        const int u = x - 100, v = y - 100;
        ASSERT_EQ(across.screen.pixel(x, y), up.screen.pixel(100 + v, 100 + length - 1 - u))
            << font_name(f) << " at text pixel " << u << "," << v;
      }
    EXPECT_EQ(lit(across.screen), lit(up.screen)) << font_name(f);
  }
}

// The capitals of a stroked font stand on the anchor with bottom justification and hang from
// it with top justification; their height is textheight.
TEST(TextLayout, StrokedCapitalsFillTheTextHeight) {
  for (int f = 1; f <= last_font; ++f) {
    for (int v : {0, 2}) {
      Canvas c;
      c.font(f, 0, 4);
      c.justify(0, v);
      c.text(200, 200, "H");
      const Ink b = ink(c.screen);
      const int h = text_height(c.style);
      if (v == 0) EXPECT_EQ(b.bottom, 200) << font_name(f);
      else EXPECT_EQ(b.top, 200) << font_name(f);
      EXPECT_EQ(b.bottom - b.top + 1, h) << font_name(f);
    }
  }
}

// --- Drawing ------------------------------------------------------------------------------

TEST(TextDrawing, EveryCodeOfTheBitmapFontHasItsGlyph) {
  for (int code = 0; code < 256; ++code) {
    Canvas c;
    c.text(0, 0, std::string(1, char(code)));
    const bool blank = code == 0 || code == ' ' || code == 255;
    EXPECT_EQ(lit(c.screen) == 0, blank) << "code " << code;
  }
  // Box pieces reach the cell's edges so that they join: the horizontal double line spans
  // the cell, the vertical one runs from top to bottom, and the full block fills it.
  struct Edge { int code; bool full_width, full_height; int lit; };
  const Edge edges[] = {{0xC4, true, false, -1}, {0xCD, true, false, -1}, {0xB3, false, true, -1},
                        {0xBA, false, true, -1}, {0xC5, true, true, -1},  {0xDB, true, true, 64}};
  for (const Edge& e : edges) {
    Canvas c;
    c.text(0, 0, std::string(1, char(e.code)));
    const Ink b = ink(c.screen);
    if (e.full_width) {
      EXPECT_TRUE(b.left == 0 && b.right == 7) << "code " << e.code << " " << b;
    }
    if (e.full_height) {
      EXPECT_TRUE(b.top == 0 && b.bottom == 7) << "code " << e.code << " " << b;
    }
    if (e.lit >= 0) {
      EXPECT_EQ(lit(c.screen), e.lit);
    }
  }
}

TEST(TextDrawing, CopyModeUsesTheColourAndExclusiveOrTwiceRestores) {
  for (int f : {0, 1, 4, 7}) {
    Canvas c;
    c.screen.set_fill_style(1, 5);
    c.screen.bar(0, 0, 320, 479);  // half the text over colour 5, half over black
    const std::vector<std::uint8_t> before(c.screen.pixels().begin(), c.screen.pixels().end());
    c.font(f, 0, 4);
    c.screen.set_color(9);
    c.screen.set_write_mode(1);
    const std::size_t first = c.text(250, 200, "Overlap ##");
    EXPECT_GT(first, 0u);
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (c.screen.pixels()[i] == before[i]) continue;
      ++changed;
      EXPECT_EQ(c.screen.pixels()[i], before[i] ^ 9) << "pixel " << i;
    }
    EXPECT_EQ(std::size_t(changed), first) << "each pixel once: " << font_name(f);
    c.text(250, 200, "Overlap ##");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), c.screen.pixels().begin()))
        << font_name(f);

    c.screen.set_write_mode(0);
    c.text(250, 200, "Overlap ##");
    for (std::size_t i = 0; i < before.size(); ++i)
      if (c.screen.pixels()[i] != before[i]) {
        EXPECT_EQ(c.screen.pixels()[i], 9) << "pixel " << i;
      }
  }
}

// Clipping only takes pixels away: inside the rectangle the picture is the unclipped one.
TEST(TextDrawing, ClippingAtEachSideKeepsThePixelsInside) {
  struct Case { const char* side; TextClip clip; };
  const Case cases[] = {{"left", {0, 0, 220, 0, 639, 479}}, {"right", {0, 0, 0, 0, 260, 479}},
                        {"top", {0, 0, 0, 215, 639, 479}},  {"bottom", {0, 0, 0, 0, 639, 225}},
                        {"all", {0, 0, 230, 210, 250, 230}},
                        {"empty", {0, 0, 300, 300, 299, 299}}};
  for (int f : {0, 1, 3}) {
    for (int direction : {0, 1}) {
      Canvas whole;
      whole.font(f, direction, 5);
      whole.justify(1, 1);
      whole.text(240, 220, "Clip me");
      for (const Case& k : cases) {
        Canvas c;
        c.style = whole.style;
        c.clip = k.clip;
        c.text(240, 220, "Clip me");
        for (int y = 0; y < Screen::height; ++y)
          for (int x = 0; x < Screen::width; ++x) {
            const bool inside =
                x >= k.clip.left && x <= k.clip.right && y >= k.clip.top && y <= k.clip.bottom;
            ASSERT_EQ(c.screen.pixel(x, y), inside ? whole.screen.pixel(x, y) : 0)
                << font_name(f) << " direction " << direction << " clipped " << k.side
                << " at " << x << "," << y;
          }
      }
    }
  }
}

TEST(TextDrawing, OriginMovesTheTextAndCoordinatesAreRelativeToIt) {
  Canvas at, moved;
  at.font(1, 0, 3);
  moved.style = at.style;
  at.text(150, 120, "Origin");
  ASSERT_EQ(moved.screen.set_viewport(100, 70, 639, 479, true), Outcome::ok);
  moved.clip = viewport_clip(moved.screen);
  moved.text(50, 50, "Origin");
  EXPECT_TRUE(std::equal(at.screen.pixels().begin(), at.screen.pixels().end(),
                         moved.screen.pixels().begin()));
}

// Far coordinates, the largest sizes and long strings draw what falls on the screen, in
// bounded time, with no arithmetic overflow (the sanitizers watch this run).
TEST(TextDrawing, ExtremeSizesPositionsAndLengthsAreSafe) {
  Canvas c;
  ASSERT_EQ(set_user_char_size(c.style, 32767, 1, 32767, 1), Outcome::ok);
  c.font(1, 0, 0);
  c.justify(1, 1);
  EXPECT_GT(c.text(320, 240, "I"), 0u);  // a stem of one glyph thousands of screens high
  EXPECT_EQ(text_width(c.style, "WWWW"), 32767);  // the most a width can be
  c.font(0, 1, 10);
  c.text(-32768, 32767, std::string(100000, 'x'));
  c.font(10, 0, 10);
  c.text(32767, -32768, std::string(100000, 'W'));
  c.justify(2, 0);
  const std::size_t n = c.text(639, 479, std::string(50000, '\xDB') + "M");
  EXPECT_GT(n, 0u);
}

// The bitmap font scaled by every kind of pair of factors, across and up, cut by a clip
// rectangle, in copy mode and in exclusive-or over a background: each text pixel (u along the
// text, v across it) is lit where its glyph's bit is, each written once.
TEST(TextDrawing, ScaledBitmapGlyphsArePixelBlocksClippedToTheRectangle) {
  const std::string text = "Ag#\xDB\x01q";
  const TextClip clip{0, 0, 37, 21, 601, 455};
  struct Factors { int fx, fy; };
  for (const Factors f : {Factors{1, 1}, Factors{2, 3}, Factors{5, 2}, Factors{1, 7}, Factors{3, 1}}) {
    for (int direction : {0, 1}) {
      for (int mode : {0, 1}) {
        Canvas c;
        c.clip = clip;
        ASSERT_EQ(set_user_char_size(c.style, f.fx, 1, f.fy, 1), Outcome::ok);
        c.font(0, direction, 0);
        c.screen.set_fill_style(9, 5);  // a background for exclusive-or to show against
        c.screen.bar(0, 0, 639, 479);
        std::vector<std::uint8_t> want(c.screen.pixels().begin(), c.screen.pixels().end());
        c.screen.set_color(10);
        c.screen.set_write_mode(mode);
        const int x = 30, y = 15;
        const std::int64_t length = std::int64_t(text.size()) * 8 * f.fx;
        std::size_t lit_inside = 0;
        for (std::int64_t u = 0; u < length; ++u)
          for (std::int64_t v = 0; v < 8 * f.fy; ++v) {
            const auto ch = static_cast<unsigned char>(text[std::size_t(u / (8 * f.fx))]);
            const int col = int(u % (8 * f.fx)) / f.fx, row = int(v / f.fy);
            if (((font_data::bitmap[ch][row] >> (7 - col)) & 1) == 0) continue;
            const std::int64_t px = direction == 0 ? x + u : x + v;
            const std::int64_t py = direction == 0 ? y + v : y + length - 1 - u;
            if (px < clip.left || px > clip.right || py < clip.top || py > clip.bottom) continue;
            auto& p = want[std::size_t(py) * Screen::width + std::size_t(px)];
            p = mode == 0 ? 10 : std::uint8_t(p ^ 10);
            ++lit_inside;
          }
        EXPECT_EQ(c.text(x, y, text), lit_inside);
        for (std::size_t i = 0; i < want.size(); ++i)
          ASSERT_EQ(c.screen.pixels()[i], want[i])
              << f.fx << "x" << f.fy << " direction " << direction << " mode " << mode
              << ": pixel " << i % Screen::width << "," << i / Screen::width;
      }
    }
  }
}

// At the largest user factors each glyph pixel is a block of 32767 x 32767: drawing costs the
// blocks' parts on the screen, not their size. The first block of an 'M' covers the screen; set
// back so that the screen starts just before the second column of a glyph whose first row is lit
// in its first column and not in its second, the two blocks meet there.
TEST(TextDrawing, TheLargestUserFactorsCostNoMoreThanTheScreen) {
  ASSERT_NE(font_data::bitmap['M'][0] & 0x80, 0);
  int meet = 255;
  while (meet > 0 && (font_data::bitmap[meet][0] & 0xC0) != 0x80) --meet;
  ASSERT_GT(meet, 0);
  for (int direction : {0, 1}) {
    Canvas c;
    ASSERT_EQ(set_user_char_size(c.style, 32767, 1, 32767, 1), Outcome::ok);
    c.font(0, direction, 0);
    c.justify(0, direction == 0 ? 2 : 0);  // from the top row across, the bottom row up
    const std::size_t n = direction == 0 ? c.text(0, 0, "M") : c.text(0, 479, "M");
    EXPECT_EQ(n, std::size_t(Screen::width) * Screen::height) << direction;
    EXPECT_EQ(lit(c.screen), Screen::width * Screen::height) << direction;
    // Across, pixels 0-9 are the last of the first column; up, the text starts at row 32767,
    // so that row 0 is the first of the second column.
    Canvas d;
    d.style = c.style;
    d.text(direction == 0 ? -32757 : 0, direction == 0 ? 0 : 32767, std::string(1, char(meet)));
    for (int i = 0; i < 20; ++i) {
      const bool second_column = direction == 0 ? i >= 10 : i == 0;
      const int at = direction == 0 ? d.screen.pixel(i, 100) : d.screen.pixel(100, i);
      EXPECT_EQ(at != 0, !second_column) << "direction " << direction << " at " << i;
    }
  }
}

// --- Settings --------------------------------------------------------------------------------

TEST(TextSettings, BadArgumentsAndUnknownFontsChangeNothing) {
  TextStyle s;
  ASSERT_EQ(set_text_style(s, 3, 1, 5), Outcome::ok);
  ASSERT_EQ(set_text_justify(s, 1, 0), Outcome::ok);
  const TextStyle before = s;
  struct Style { int font, direction, size; };
  for (const Style& bad : {Style{1, 2, 4}, Style{1, -1, 4}, Style{1, 0, 11}, Style{1, 0, -1},
                           Style{99, 5, 4}}) {
    EXPECT_EQ(set_text_style(s, bad.font, bad.direction, bad.size), Outcome::bad_argument);
    EXPECT_EQ(s.font, before.font);
    EXPECT_EQ(s.direction, before.direction);
    EXPECT_EQ(s.charsize, before.charsize);
  }
  for (auto [h, v] : {std::pair{3, 0}, {0, 3}, {-1, 1}}) {
    EXPECT_EQ(set_text_justify(s, h, v), Outcome::bad_argument);
    EXPECT_EQ(s.horiz, 1);
    EXPECT_EQ(s.vert, 0);
  }
  // A font we do not have (a program asking for font 13 at size 5) keeps the text as it was,
  // rather than set the 8x8 font at that size.
  for (int f : {11, 13, -1, 1000}) {
    TextStyle t;
    ASSERT_EQ(set_text_style(t, 2, 0, 4), Outcome::ok);
    EXPECT_EQ(set_text_style(t, f, 1, 5), Outcome::unknown_font) << f;
    EXPECT_EQ(t.font, 2);
    EXPECT_EQ(t.direction, 0);
    EXPECT_EQ(t.charsize, 4);
  }
  for (auto f : {std::array{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, -2, 1}, {1, 1, 1, 32768}}) {
    TextStyle t;
    EXPECT_EQ(set_user_char_size(t, f[0], f[1], f[2], f[3]), Outcome::bad_argument);
    EXPECT_EQ(t.multx, 1);
    EXPECT_EQ(t.divy, 1);
  }
}

TEST(TextSettings, EveryFontNumberNamesItsSource) {
  const char* names[] = {"default", "triplex", "small", "sans-serif", "gothic", "script",
                         "simplex", "triplex script", "complex", "european", "bold"};
  for (int f = 0; f <= last_font; ++f) EXPECT_STREQ(font_name(f), names[f]);
  EXPECT_STREQ(font_source(1), "rowmant.jhf");
  EXPECT_STREQ(font_name(11), "none");
}

}  // namespace
