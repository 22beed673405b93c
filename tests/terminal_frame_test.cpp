// The terminal frame encoder: picture size, salient-colour scaling, and change-only output.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "surface/model/screen.h"
#include "surface/backends/terminal/terminal_frame.h"

namespace {

using wirekit::surface::Screen;
using wirekit::surface::TerminalFrame;

TEST(TerminalFrame, PictureFitsTheTerminalKeepsAspectAndNeverGrows) {
  struct Case { int cols, rows, w, h; };
  const Case cases[] = {{80, 24, 64, 48},     {200, 60, 160, 120}, {1000, 400, 640, 480},
                        {100, 100, 100, 74},  {1, 1, 1, 2},        {0, 0, 1, 2},
                        {640, 240, 640, 480}, {639, 240, 639, 478}};
  for (const Case& c : cases) {
    const auto s = TerminalFrame::picture_size({c.cols, c.rows});
    EXPECT_EQ(s.cols, c.w) << c.cols << "x" << c.rows;
    EXPECT_EQ(s.rows, c.h) << c.cols << "x" << c.rows;
    EXPECT_LE(s.cols, std::max(1, c.cols));
    EXPECT_EQ(s.rows % 2, 0);
  }
}

// Counts the cells sent in a given background or foreground colour.
int count(const std::string& out, const std::string& sgr) {
  int n = 0;
  for (std::size_t at = out.find(sgr); at != std::string::npos; at = out.find(sgr, at + 1)) ++n;
  return n;
}

TEST(TerminalFrame, SingleDotAndOnePixelLineSurviveScalingDown) {
  Screen s;
  s.put_pixel(333, 201, 4);   // one red dot
  s.set_color(14);
  s.line(0, 400, 639, 400);   // one yellow row
  TerminalFrame f;
  std::string out;
  f.encode(s, {80, 24}, out);  // a tenth of the size in each direction
  // Both land in the top halves of their cells: 64 yellow cells across and one red cell.
  EXPECT_EQ(count(out, "\xe2\x96\x80"), 65);
  EXPECT_EQ(count(out, "\x1b[38;2;170;0;0m"), 1);
  EXPECT_EQ(count(out, "\x1b[38;2;255;255;85m"), 1);  // set once, kept along the row
}

TEST(TerminalFrame, OnlyChangedCellsAreSentAgain) {
  Screen s;
  TerminalFrame f;
  std::string first, same, changed;
  f.encode(s, {200, 60}, first);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);  // a new size clears first
  f.encode(s, {200, 60}, same);
  EXPECT_EQ(same, "");
  s.put_pixel(320, 240, 15);
  f.encode(s, {200, 60}, changed);
  // One cell: moved to, coloured, drawn; nothing cleared.
  EXPECT_EQ(changed.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(count(changed, "\x1b[") , 4) << changed;  // move, background, foreground, reset
  std::string resized;
  f.encode(s, {100, 30}, resized);
  EXPECT_NE(resized.find("\x1b[2J"), std::string::npos);
}

TEST(TerminalFrame, PaletteChangesAreSeenAsChanges) {
  Screen s;
  s.set_fill_style(1, 2);
  s.bar(0, 0, 639, 479);
  TerminalFrame f;
  std::string first, after;
  f.encode(s, {80, 24}, first);
  s.set_rgb(2, 252, 0, 0);  // green's hardware colour now shows bright red
  f.encode(s, {80, 24}, after);
  EXPECT_NE(after.find("48;2;255;0;0m"), std::string::npos);
}

// Each depth's code for the colours a VGA shows: the colour itself, the nearest entry of the
// 256-colour cube or grey ramp, or the nearest of the 16 ANSI colours.
TEST(TerminalFrame, ColoursAreSentInTheTerminalsDepth) {
  using wirekit::surface::ColourDepth;
  using wirekit::surface::Rgb8;
  struct Case { Rgb8 c; const char* rgb; const char* i256; const char* ansi; };
  const Case cases[] = {
      {{0, 0, 0}, "38;2;0;0;0", "38;5;16", "30"},
      {{170, 0, 0}, "38;2;170;0;0", "38;5;124", "31"},
      {{0, 170, 0}, "38;2;0;170;0", "38;5;34", "32"},
      {{170, 85, 0}, "38;2;170;85;0", "38;5;130", "33"},
      {{0, 0, 170}, "38;2;0;0;170", "38;5;19", "34"},
      {{170, 170, 170}, "38;2;170;170;170", "38;5;248", "37"},
      {{85, 85, 85}, "38;2;85;85;85", "38;5;240", "90"},
      {{255, 255, 85}, "38;2;255;255;85", "38;5;227", "93"},
      {{255, 255, 255}, "38;2;255;255;255", "38;5;231", "97"},
      {{128, 128, 128}, "38;2;128;128;128", "38;5;244", "37"},
      {{0, 32, 0}, "38;2;0;32;0", "38;5;232", "30"},  // palramp's dim green: nearest grey
      {{255, 0, 0}, "38;2;255;0;0", "38;5;196", "31"},
  };
  for (const Case& c : cases) {
    const auto code = [&](ColourDepth d) { return TerminalFrame::colour_code(d, true, c.c); };
    EXPECT_EQ(code(ColourDepth::true_colour), c.rgb);
    EXPECT_EQ(code(ColourDepth::indexed_256), c.i256) << c.rgb;
    EXPECT_EQ(code(ColourDepth::ansi_16), c.ansi) << c.rgb;
  }
  EXPECT_EQ(TerminalFrame::colour_code(ColourDepth::ansi_16, false, {255, 255, 255}), "107");
  EXPECT_EQ(TerminalFrame::colour_code(ColourDepth::ansi_16, false, {170, 0, 0}), "41");
  EXPECT_EQ(TerminalFrame::colour_code(ColourDepth::indexed_256, false, {170, 0, 0}), "48;5;124");
}

TEST(TerminalFrame, AFrameAtSixteenColoursUsesOnlyTheirCodes) {
  Screen s;
  s.put_pixel(333, 201, 4);
  s.set_color(14);
  s.line(0, 400, 639, 400);
  TerminalFrame f(wirekit::surface::ColourDepth::ansi_16);
  std::string out;
  f.encode(s, {80, 24}, out);
  EXPECT_EQ(out.find(";2;"), std::string::npos);
  EXPECT_EQ(out.find(";5;"), std::string::npos);
  EXPECT_EQ(count(out, "\x1b[31m"), 1);  // the red dot
  EXPECT_EQ(count(out, "\x1b[93m"), 1);  // yellow, set once along the row
}

}  // namespace

namespace {

// Every mode fills the same 4:3 picture: a page row lands at its share of the picture's
// height, whatever the page's height.
TEST(TerminalFrame, EveryModeFillsTheFourByThreePicture) {
  struct Case { int height, row; const char* cell; };
  // 160x60 cells hold a 160x120 picture; page row `row` is picture row row * 120 / height,
  // the top half of cell row (that / 2), numbered from 1 by the terminal.
  const Case cases[] = {{200, 150, "\x1b[46;1H"}, {350, 175, "\x1b[31;1H"},
                        {480, 240, "\x1b[31;1H"}, {200, 20, "\x1b[7;1H"}};
  for (const Case& c : cases) {
    Screen s;
    ASSERT_EQ(s.set_mode({640, c.height, 1}, 10000, 10000), wirekit::surface::Outcome::ok);
    s.set_color(14);
    s.line(0, c.row, 639, c.row);
    TerminalFrame f;
    std::string out;
    f.encode(s, {160, 60}, out);
    EXPECT_EQ(TerminalFrame::picture_size({160, 60}).rows, 120);
    EXPECT_EQ(count(out, "\xe2\x96\x80"), 160) << c.height;  // one whole row of top halves
    EXPECT_NE(out.find(std::string(c.cell) + "\x1b[38;2;255;255;85m"),
              std::string::npos)
        << c.height << " row " << c.row;
  }
}

// The terminal shows the visual page, not the one being drawn on.
TEST(TerminalFrame, ShowsTheVisualPage) {
  Screen s;
  ASSERT_EQ(s.set_mode({640, 350, 2}, 7292, 10000), wirekit::surface::Outcome::ok);
  ASSERT_EQ(s.set_active_page(1), wirekit::surface::Outcome::ok);
  s.set_color(4);
  s.line(0, 10, 639, 10);
  TerminalFrame f;
  std::string hidden, shown;
  f.encode(s, {160, 60}, hidden);
  EXPECT_EQ(count(hidden, "\xe2\x96\x80"), 0);
  ASSERT_EQ(s.set_visual_page(1), wirekit::surface::Outcome::ok);
  f.encode(s, {160, 60}, shown);
  EXPECT_EQ(count(shown, "\xe2\x96\x80"), 160);
}

}  // namespace
