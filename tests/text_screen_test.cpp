// The text screen model: its modes, writing as putch and as the teletype do, the window's
// scrolling, lines and blocks, and how it is drawn (glyphs, attributes, blink, cursor).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/model/font_data.h"
#include "surface/model/screen.h"
#include "surface/model/text_render.h"
#include "surface/model/text_screen.h"

namespace {

using namespace wirekit::surface;

// The characters of row y, as text.
std::string row(const TextScreen& t, int y) {
  std::string s;
  for (int x = 0; x < t.columns(); ++x) s += static_cast<char>(t.character(x, y));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void write(TextScreen& t, const std::string& s) {
  for (char c : s) t.put(static_cast<std::uint8_t>(c));
}

void teletype(TextScreen& t, const std::string& s) {
  for (char c : s) t.teletype(static_cast<std::uint8_t>(c));
}

TEST(TextModes, EachModeHasItsSizeCellAndColours) {
  struct Case {
    int number, columns, rows, cell, width, height;
    TextColours colours;
  };
  const Case cases[] = {
      {0, 40, 25, 16, 320, 400, TextColours::grey},   {1, 40, 25, 16, 320, 400, TextColours::colour},
      {2, 80, 25, 16, 640, 400, TextColours::grey},   {3, 80, 25, 16, 640, 400, TextColours::colour},
      {7, 80, 25, 14, 640, 350, TextColours::mono},   {64, 80, 50, 8, 640, 400, TextColours::colour},
  };
  for (const Case& c : cases) {
    const auto m = find_text_mode(c.number);
    ASSERT_TRUE(m) << c.number;
    EXPECT_EQ(m->columns, c.columns) << c.number;
    EXPECT_EQ(m->rows, c.rows) << c.number;
    EXPECT_EQ(m->cell_height, c.cell) << c.number;
    EXPECT_EQ(text_width(*m), c.width) << c.number;
    EXPECT_EQ(text_height(*m), c.height) << c.number;
    EXPECT_EQ(m->colours, c.colours) << c.number;
  }
  for (int n : {-1, 4, 5, 6, 8, 63, 65, 255}) EXPECT_FALSE(find_text_mode(n)) << n;
}

TEST(TextScreen, StartsAsTheColourModeCleared) {
  TextScreen t;
  EXPECT_EQ(t.mode().number, 3);
  EXPECT_EQ(t.generation(), 0u);  // nothing has written it yet
  EXPECT_EQ(t.window(), (TextRect{0, 0, 79, 24}));
  EXPECT_EQ(t.attribute(), 0x07);
  for (std::size_t i = 0; i < t.shown_bytes(); i += 2) {
    ASSERT_EQ(t.memory()[i], ' ');
    ASSERT_EQ(t.memory()[i + 1], 0x07);
  }
  // Cell (x, y) is at byte 2 (80 y + x), its attribute next to it.
  t.set_cell(5, 2, 'Q', 0x1E);
  EXPECT_EQ(t.memory()[(2 * 80 + 5) * 2], 'Q');
  EXPECT_EQ(t.memory()[(2 * 80 + 5) * 2 + 1], 0x1E);
  EXPECT_GT(t.generation(), 0u);
}

// putch inside a window of 10 x 3 at (20, 5): wrapping at its right edge, scrolling at its
// bottom, the control bytes, and nothing written outside it.
TEST(TextScreen, PutWritesInsideTheWindowAndScrollsIt) {
  TextScreen t;
  ASSERT_TRUE(t.set_window({20, 5, 29, 7}));
  EXPECT_EQ(t.cursor_x(), 20);
  EXPECT_EQ(t.cursor_y(), 5);
  t.set_attribute(0x1F);
  write(t, "0123456789abc");  // wraps after ten
  EXPECT_EQ(row(t, 5), std::string(20, ' ') + "0123456789");
  EXPECT_EQ(row(t, 6), std::string(20, ' ') + "abc");
  EXPECT_EQ(t.attribute_at(20, 5), 0x1F);
  EXPECT_EQ(t.attribute_at(19, 5), 0x07);
  write(t, "\b\bX");  // back two, then overwrite
  EXPECT_EQ(row(t, 6), std::string(20, ' ') + "aXc");
  write(t, "\n");  // down, same column
  EXPECT_EQ(t.cursor_x(), 22);
  EXPECT_EQ(t.cursor_y(), 7);
  write(t, "\rlast\n");  // at the bottom: the window scrolls up, rows outside it stay
  EXPECT_EQ(row(t, 5), std::string(20, ' ') + "aXc");
  EXPECT_EQ(row(t, 6), std::string(20, ' ') + "last");
  EXPECT_EQ(row(t, 7), "");
  EXPECT_EQ(t.attribute_at(25, 7), 0x1F);  // the new row in the attribute
  EXPECT_TRUE(t.put(7));                   // the bell writes nothing
  EXPECT_EQ(row(t, 7), "");
  // Without scrolling, output past the bottom stays on the bottom row.
  write(t, "\r");
  for (char c : std::string("abcdefghijKLM")) t.put(static_cast<std::uint8_t>(c), false);
  EXPECT_EQ(row(t, 6), std::string(20, ' ') + "last");
  EXPECT_EQ(row(t, 7), std::string(20, ' ') + "KLMdefghij");
  for (int y = 0; y < 25; ++y)
    for (int x : {19, 30}) ASSERT_EQ(t.character(x, y), ' ') << x << "," << y;
}

TEST(TextScreen, TeletypeWritesTheWholeScreenAsStandardOutputShowedIt) {
  TextScreen t;
  t.set_window({10, 10, 20, 12});  // plays no part in the teletype
  t.set_cursor(0, 0);
  teletype(t, "a\tb\tc\n");
  EXPECT_EQ(row(t, 0), "a       b       c");
  EXPECT_EQ(t.cursor_x(), 0);
  EXPECT_EQ(t.cursor_y(), 1);
  teletype(t, "xyz\b\bQ\rR");
  EXPECT_EQ(row(t, 1), "RQz");
  teletype(t, "\r\b");  // not past the left edge
  EXPECT_EQ(t.cursor_x(), 0);
  // A full row wraps to the next; the bottom row's new line scrolls the whole screen.
  t.set_cursor(75, 24);
  teletype(t, "1234567");
  EXPECT_EQ(row(t, 23), std::string(75, ' ') + "12345");
  EXPECT_EQ(row(t, 24), "67");
  EXPECT_EQ(row(t, 0), "RQz");  // row 1 moved up
}

// The window's line calls against a screen of numbered rows.
TEST(TextScreen, LinesAreInsertedDeletedAndClearedInsideTheWindow) {
  auto numbered = [] {
    TextScreen t;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 80; ++x) t.set_cell(x, y, static_cast<std::uint8_t>('A' + y), 0x07);
    t.set_window({2, 3, 6, 6});  // rows D to G, columns 2 to 6
    t.set_attribute(0x20);
    t.set_cursor(4, 4);
    return t;
  };
  struct Case {
    const char* name;
    void (*act)(TextScreen&);
    std::vector<std::string> rows;  // columns 0 to 7 of rows 2 to 7
    int blank_x, blank_y;           // a cell blanked, in the attribute
  };
  const Case cases[] = {
      {"insline", [](TextScreen& t) { t.insert_line(); },
       {"CCCCCCCC", "DDDDDDDD", "EE     E", "FFEEEEEF", "GGFFFFFG", "HHHHHHHH"}, 4, 4},
      {"delline", [](TextScreen& t) { t.delete_line(); },
       {"CCCCCCCC", "DDDDDDDD", "EEFFFFFE", "FFGGGGGF", "GG     G", "HHHHHHHH"}, 4, 6},
      {"clreol", [](TextScreen& t) { t.clear_to_end_of_line(); },
       {"CCCCCCCC", "DDDDDDDD", "EEEE   E", "FFFFFFFF", "GGGGGGGG", "HHHHHHHH"}, 5, 4},
      {"clrscr", [](TextScreen& t) { t.clear_window(); },
       {"CCCCCCCC", "DD     D", "EE     E", "FF     F", "GG     G", "HHHHHHHH"}, 2, 3},
  };
  for (const Case& c : cases) {
    TextScreen t = numbered();
    c.act(t);
    for (int y = 2; y <= 7; ++y) {
      std::string got;
      for (int x = 0; x < 8; ++x) got += static_cast<char>(t.character(x, y));
      EXPECT_EQ(got, c.rows[std::size_t(y - 2)]) << c.name << ", row " << y;
    }
    EXPECT_EQ(t.attribute_at(c.blank_x, c.blank_y), 0x20) << c.name;
    EXPECT_EQ(t.attribute_at(1, c.blank_y), 0x07) << c.name;  // outside the window
  }
  TextScreen t = numbered();
  t.clear_window();
  EXPECT_EQ(t.cursor_x(), 2);
  EXPECT_EQ(t.cursor_y(), 3);
}

TEST(TextScreen, WindowsAndCursorsOffTheScreenAreRefused) {
  TextScreen t;
  for (const TextRect r : {TextRect{-1, 0, 10, 10}, TextRect{0, 0, 80, 10}, TextRect{0, 0, 10, 25},
                           TextRect{5, 0, 4, 10}, TextRect{0, 5, 10, 4}}) {
    EXPECT_FALSE(t.set_window(r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(t.window(), t.whole());
  }
  EXPECT_FALSE(t.set_cursor(80, 0));
  EXPECT_FALSE(t.set_cursor(0, -1));
  EXPECT_TRUE(t.set_cursor(79, 24));
  t.set_mode(*find_text_mode(64));
  EXPECT_TRUE(t.set_cursor(79, 49));
  EXPECT_EQ(t.window(), (TextRect{0, 0, 79, 49}));
}

// gettext, puttext and movetext against a copy made cell by cell.
TEST(TextScreen, BlocksRoundTripAndMoveAsThroughABuffer) {
  TextScreen t;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      t.set_cell(x, y, static_cast<std::uint8_t>(x + y * 3), static_cast<std::uint8_t>(y * 7 + x));
  const TextRect area{10, 4, 19, 8};
  std::vector<std::uint8_t> block(10 * 5 * 2);
  ASSERT_TRUE(t.get_block(area, block));
  EXPECT_EQ(block[0], t.character(10, 4));
  EXPECT_EQ(block[1], t.attribute_at(10, 4));
  EXPECT_EQ(block[(1 * 10 + 2) * 2], t.character(12, 5));  // row by row
  ASSERT_TRUE(t.put_block({60, 20, 69, 24}, block));
  std::vector<std::uint8_t> again(block.size());
  ASSERT_TRUE(t.get_block({60, 20, 69, 24}, again));
  EXPECT_EQ(again, block);
  // Overlapping moves, down-right and up-left.
  for (const auto& [dx, dy] : {std::pair{3, 2}, std::pair{-4, -3}}) {
    TextScreen before = t;
    ASSERT_TRUE(t.move_block(area, area.left + dx, area.top + dy));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(t.character(area.left + dx + x, area.top + dy + y),
                  before.character(area.left + x, area.top + y)) << dx;
        ASSERT_EQ(t.attribute_at(area.left + dx + x, area.top + dy + y),
                  before.attribute_at(area.left + x, area.top + y)) << dx;
      }
    t = before;
  }
  std::vector<std::uint8_t> small(10);
  EXPECT_FALSE(t.get_block(area, small));                   // too small a block
  EXPECT_FALSE(t.get_block({75, 0, 80, 1}, block));         // past the right edge
  EXPECT_FALSE(t.put_block({5, 5, 4, 6}, block));           // corners out of order
  EXPECT_FALSE(t.move_block(area, 75, 0));                  // the target leaves the screen
}

TEST(TextRender, GlyphsAttributesAndTheCursorInEachCell) {
  TextScreen t;
  t.set_cell(0, 0, 'A', 0x1E);  // yellow on blue
  t.set_cursor(1, 0);
  std::vector<std::uint8_t> px(640 * 400);
  render_text(t, {true, true}, px);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool lit = (font_data::bitmap16['A'][y] & (0x80 >> x)) != 0;
      ASSERT_EQ(px[std::size_t(y) * 640 + std::size_t(x)], lit ? 14 : 1) << x << "," << y;
    }
  // The normal cursor: rows 13 and 14 of the cell, in its foreground (light grey).
  for (int y = 0; y < 16; ++y)
    EXPECT_EQ(px[std::size_t(y) * 640 + 8 + 3], y == 13 || y == 14 ? 7 : 0) << y;
  t.set_cursor_shape(CursorShape::solid);
  render_text(t, {true, true}, px);
  EXPECT_EQ(px[std::size_t(0) * 640 + 8], 7);
  render_text(t, {true, false}, px);  // the cursor's off phase
  EXPECT_EQ(px[std::size_t(0) * 640 + 8], 0);
  EXPECT_EQ(t.cursor_rows(), (std::pair{0, 15}));
  t.set_cursor_shape(CursorShape::none);
  EXPECT_GT(t.cursor_rows().first, t.cursor_rows().second);
  t.set_mode(*find_text_mode(64));
  EXPECT_EQ(t.cursor_rows(), (std::pair{6, 7}));
  t.set_mode(*find_text_mode(7));
  EXPECT_EQ(t.cursor_rows(), (std::pair{11, 12}));
}

TEST(TextRender, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  TextScreen t;
  t.set_cursor_shape(CursorShape::none);
  EXPECT_FALSE(text_blinks(t));
  t.set_cell(0, 0, 0xDB, 0xCA);  // blinking light green on red
  EXPECT_TRUE(text_blinks(t));
  std::vector<std::uint8_t> on(640 * 400), off(640 * 400);
  render_text(t, {true, false}, on);
  render_text(t, {false, false}, off);
  EXPECT_EQ(on[0], 10);
  EXPECT_EQ(off[0], 4);
  EXPECT_EQ(on[640 * 16], 0);  // other cells do not blink
  EXPECT_EQ(off[640 * 16], 0);
  // 70 frames a second: characters change every 16 frames, the cursor every 8.
  using std::chrono::milliseconds;
  EXPECT_EQ(blink_phase(milliseconds(0)), (BlinkPhase{true, true}));
  EXPECT_EQ(blink_phase(milliseconds(120)), (BlinkPhase{true, false}));   // frame 8
  EXPECT_EQ(blink_phase(milliseconds(235)), (BlinkPhase{false, true}));   // frame 16
  EXPECT_EQ(blink_phase(milliseconds(350)), (BlinkPhase{false, false}));  // frame 24
  EXPECT_EQ(blink_phase(milliseconds(460)), (BlinkPhase{true, true}));    // frame 32
  const auto left = until_blink_changes(milliseconds(100));
  EXPECT_GT(left, milliseconds(13));
  EXPECT_LT(left, milliseconds(16));
}

TEST(TextRender, ModesShowTheirAttributesInTheirColours) {
  const auto colour = text_colours(*find_text_mode(3));
  EXPECT_EQ(colour[6], (std::array<std::uint8_t, 3>{170, 85, 0}));  // brown, not dark yellow
  EXPECT_EQ(colour[14], (std::array<std::uint8_t, 3>{255, 255, 85}));
  const auto grey = text_colours(*find_text_mode(2));
  for (const auto& g : grey) EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]);
  EXPECT_EQ(grey[0][0], 0);
  EXPECT_EQ(grey[15][0], 255);
  EXPECT_LT(grey[1][0], grey[4][0]);  // blue is darker than red as a grey
  EXPECT_LT(grey[4][0], grey[2][0]);  // and red than green
  const TextMode mono = *find_text_mode(7);
  struct Case {
    std::uint8_t attribute, fg, bg;
    bool underline;
  };
  for (const Case c : {Case{0x07, 7, 0, false}, Case{0x0F, 15, 0, false}, Case{0x70, 0, 7, false},
                       Case{0x01, 7, 0, true}, Case{0x09, 15, 0, true}, Case{0x00, 0, 0, false},
                       Case{0x1E, 15, 0, false}, Case{0x87, 7, 0, false}}) {
    const CellLook look = cell_look(mono, c.attribute);
    EXPECT_EQ(look.fg, c.fg) << int(c.attribute);
    EXPECT_EQ(look.bg, c.bg) << int(c.attribute);
    EXPECT_EQ(look.underline, c.underline) << int(c.attribute);
  }
}

// The screen shows the text screen in place of the visual page, at the text mode's size, and
// keeps the pages meanwhile; snapshots take the still phase.
TEST(TextRender, TheScreenShowsTextModeAndKeepsItsPages) {
  Screen s;
  s.put_pixel(3, 3, 12);
  s.text().set_cell(0, 0, 0xDB, 0x8F);  // a blinking white block
  s.show_text(true);
  EXPECT_EQ(s.shown_width(), 640);
  EXPECT_EQ(s.shown_height(), 400);
  EXPECT_EQ(s.frame_bytes(), std::size_t{640} * 400 * 3);
  s.set_blink({false, false});
  std::vector<std::uint8_t> rgb(s.frame_bytes());
  s.resolve(rgb);
  EXPECT_EQ(rgb[0], 0);
  s.resolve(rgb, BlinkPhase::still());
  EXPECT_EQ(rgb[0], 255);
  const auto before = s.generation();
  s.text().set_cell(1, 0, 'x', 0x07);
  EXPECT_GT(s.generation(), before);
  s.show_text(false);
  EXPECT_EQ(s.shown_height(), 480);
  EXPECT_EQ(s.get_pixel(3, 3), 12);
  s.text().set_mode(*find_text_mode(7));
  s.show_text(true);
  EXPECT_EQ(s.shown_height(), 350);
}

}  // namespace
