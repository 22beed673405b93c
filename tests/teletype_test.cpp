// The BIOS teletype on the graphics screen: cells in the mode's font, control codes, wrapping
// and scrolling, whatever the drawing state says.
#include <gtest/gtest.h>

#include <string>

#include "surface/model/screen.h"
#include "surface/model/teletype.h"

namespace {

using wirekit::surface::bios_font;
using wirekit::surface::GraphicsTeletype;
using wirekit::surface::PageLayout;
using wirekit::surface::Screen;
using wirekit::surface::TeletypeCursor;

// Whether the cell at text position (column, row) shows `code` in `colour` on 0.
::testing::AssertionResult shows(const Screen& s, int column, int row, unsigned char code,
                                 int colour) {
  const auto font = bios_font(s.page_height());
  const auto glyph = font.glyph(code);
  for (int r = 0; r < font.height; ++r)
    for (int c = 0; c < 8; ++c) {
      const int want = ((glyph[std::size_t(r)] >> (7 - c)) & 1) ? colour : 0;
      const int x = column * 8 + c, y = row * font.height + r;
      if (s.pixel(x, y) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << int(s.pixel(x, y)) << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

struct Mode {
  int height, font_height, rows;
};

TEST(GraphicsTeletype, EachModeWritesInItsBiosFontWithItsRows) {
  for (const Mode m : {Mode{480, 16, 30}, Mode{350, 14, 25}, Mode{200, 8, 25}}) {
    SCOPED_TRACE(m.height);
    Screen s;
    ASSERT_EQ(s.set_mode(PageLayout{640, m.height, 1}, 10000, 10000),
              wirekit::surface::Outcome::ok);
    EXPECT_EQ(bios_font(m.height).height, m.font_height);
    EXPECT_EQ(GraphicsTeletype::rows(s), m.rows);
    EXPECT_EQ(GraphicsTeletype::columns(s), 80);
    TeletypeCursor at{3, 2};
    GraphicsTeletype::write(s, at, "Hi");
    EXPECT_TRUE(shows(s, 3, 2, 'H', GraphicsTeletype::dos_colour));
    EXPECT_TRUE(shows(s, 4, 2, 'i', GraphicsTeletype::dos_colour));
    EXPECT_EQ(at.column, 5);
    EXPECT_EQ(at.row, 2);
  }
}

TEST(GraphicsTeletype, CellsArePaintedWholeOverTheDrawingStateAndTheViewport) {
  Screen s;
  s.set_fill_style(1, 15);
  s.bar(0, 0, 639, 479);
  s.set_write_mode(1);
  ASSERT_EQ(s.set_viewport(300, 300, 310, 310, true), wirekit::surface::Outcome::ok);
  TeletypeCursor at{0, 0};
  GraphicsTeletype::write(s, at, "A", 14);
  EXPECT_TRUE(shows(s, 0, 0, 'A', 14));  // the white behind the letter is black, not kept
  EXPECT_EQ(s.pixel(8, 0), 15);          // the next cell is untouched
}

TEST(GraphicsTeletype, ControlCodesMoveTheCursorAsTheBiosDid) {
  struct Case {
    const char* bytes;
    TeletypeCursor start, end;
    int bells;
  };
  const Case cases[] = {
      {"ab\rc", {5, 1}, {1, 1}, 0},   // carriage return: column 0, same row
      {"\b\b", {0, 4}, {0, 4}, 0},    // backspace stops at column 0, no row up
      {"ab\b", {0, 0}, {1, 0}, 0},    // and does not rub out
      {"\n", {7, 3}, {7, 4}, 0},      // line feed: down only
      {"\a\a", {2, 2}, {2, 2}, 2},    // bells draw nothing
      {"x\t", {0, 0}, {8, 0}, 0},     // a tab goes to the next stop of 8
      {"\t", {8, 0}, {16, 0}, 0},
      {"\t", {78, 0}, {0, 1}, 0},     // up to the end of the row, wrapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    Screen s;
    TeletypeCursor at = c.start;
    int bells = 0;
    GraphicsTeletype::write(s, at, c.bytes, 7, &bells);
    EXPECT_EQ(at.column, c.end.column);
    EXPECT_EQ(at.row, c.end.row);
    EXPECT_EQ(bells, c.bells);
  }
  Screen s;
  TeletypeCursor at{0, 0};
  GraphicsTeletype::write(s, at, "ab\bX\a");
  EXPECT_TRUE(shows(s, 1, 0, 'X', 7));
  EXPECT_TRUE(shows(s, 2, 0, ' ', 7));  // the bell left nothing
}

TEST(GraphicsTeletype, WrapsAtTheLastColumnAndScrollsATextRowAtTheBottom) {
  Screen s;
  s.put_pixel(5, 20, 9);    // in text row 1: moves up to row 0 with the scroll
  s.put_pixel(5, 3, 9);     // in row 0: scrolled away
  TeletypeCursor at{79, 29};
  GraphicsTeletype::write(s, at, "AB");  // A in the last cell, then wrap and scroll
  EXPECT_EQ(at.column, 1);
  EXPECT_EQ(at.row, 29);
  EXPECT_EQ(s.pixel(5, 4), 9);
  EXPECT_EQ(s.pixel(5, 3 + 16 * 0), 0);
  EXPECT_TRUE(shows(s, 79, 28, 'A', 7));  // moved up a row with everything else
  EXPECT_TRUE(shows(s, 0, 29, 'B', 7));
  for (int x = 8; x < 640; ++x) ASSERT_EQ(s.pixel(x, 470), 0) << x;  // the new row is clear

  TeletypeCursor low{4, 29};
  GraphicsTeletype::write(s, low, "\n");
  EXPECT_EQ(low.row, 29);
  EXPECT_TRUE(shows(s, 0, 28, 'B', 7));
}

TEST(GraphicsTeletype, ACursorOutsideTheModesGridStartsFromTheNearestCell) {
  Screen s;
  ASSERT_EQ(s.set_mode(PageLayout{640, 200, 4}, 10000, 10000), wirekit::surface::Outcome::ok);
  TeletypeCursor at{95, 29};  // from the 480-line mode's grid: taken to (79, 24)
  GraphicsTeletype::write(s, at, "Z");  // which wraps and scrolls
  EXPECT_TRUE(shows(s, 79, 23, 'Z', 7));
  EXPECT_EQ(at.column, 0);
  EXPECT_EQ(at.row, 24);
}

}  // namespace
