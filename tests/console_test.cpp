// The console as programs of the era use it: the text screen of each mode with attributes, line
// characters and a window (goldens of a text-mode program run headless), blocks, text memory
// written through MK_FP, the console over graphics and back, keys echoed and lines read; where
// no display opens, the console's words on standard output; and the calls of conio.h in a table.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "surface/conio.h"
#include "surface/dos.h"
#include "surface/session/session.h"
#include "tests/support/golden.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;
using wirekit::test::load;

// The text probe's scene run headless with snapshots; the frames it left, in order. What it
// prints on its standard streams stays off its screen (WIREKIT_CONSOLE=off), for the test to
// read.
struct Scene {
  wirekit::test::RunResult result;
  std::vector<wirekit::surface::Image> frames;
};

Scene run_scene(const std::string& scene, const std::string& keys = "x") {
  const auto dir = wirekit::test::fresh_dir("console-" + scene);
  Scene s;
  s.result = wirekit::test::run(TEXT_PROBE_PATH, {{"WIREKIT_SURFACE", "headless"},
                                                  {"WIREKIT_SNAPSHOT", dir.string()},
                                                  {"WIREKIT_KEYS", keys},
                                                  {"WIREKIT_CONSOLE", "off"}},
                                "", scene);
  for (int i = 1; fs::exists(dir / ("frame-000" + std::to_string(i) + ".png")); ++i)
    s.frames.push_back(load(dir / ("frame-000" + std::to_string(i) + ".png")));
  return s;
}

TEST(TextScreenGolden, AttributesLineCharactersAndAWindowThatScrolls) {
  const Scene s = run_scene("attributes");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  // The screen before the window is cleared, then the screen at the end.
  ASSERT_EQ(s.frames.size(), 2u);
  EXPECT_EQ(s.frames[1].width, 640);
  EXPECT_EQ(s.frames[1].height, 400);
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[0], "console-attributes-before-window"));
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[1], "console-attributes"));
}

TEST(TextScreenGolden, EveryModeAtItsOwnSize) {
  const Scene s = run_scene("modes");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  struct Mode {
    const char* name;
    int width, height;
  };
  const Mode modes[] = {{"bw40", 320, 400}, {"c40", 320, 400}, {"bw80", 640, 400},
                        {"c80", 640, 400},  {"mono", 640, 350}, {"c4350", 640, 400}};
  ASSERT_EQ(s.frames.size(), std::size(modes));
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    EXPECT_EQ(s.frames[i].width, modes[i].width) << modes[i].name;
    EXPECT_EQ(s.frames[i].height, modes[i].height) << modes[i].name;
    EXPECT_TRUE(wirekit::test::matches_golden(s.frames[i], std::string("console-mode-") + modes[i].name));
  }
}

// The screen's edges and its middle row, with no cursor and nothing blinking: the picture the
// browser's canvas must show too.
TEST(TextScreenGolden, EdgesOfTheScreen) {
  const Scene s = run_scene("edges");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[0], "console-edges"));
}

TEST(TextScreenGolden, BlocksCopiedOutMovedAndPutBack) {
  const Scene s = run_scene("blocks");
  EXPECT_EQ(s.result.status, 0) << "a round trip or a refusal failed";
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[0], "console-blocks"));
}

// What the program writes into text memory shows at its next key wait (here the frame taken
// before its clrscr), and FP_SEG and FP_OFF name where it wrote.
TEST(TextScreenGolden, TextMemoryWrittenThroughMkFp) {
  const Scene s = run_scene("video");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  EXPECT_EQ(s.result.out, "segment B800 offset 10\n");
  ASSERT_EQ(s.frames.size(), 2u);
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[0], "console-video-memory"));
}

// Text before graphics, the console's cursor and text over the graphics screen, and the text
// screen back after closegraph as it was, with the cursor where it was.
TEST(TextScreenGolden, TheTextScreenIsKeptWhileGraphicsAreShown) {
  const Scene s = run_scene("graphics");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  EXPECT_EQ(s.result.out, "graphics 24 3\ntext 20 3\n");
  ASSERT_EQ(s.frames.size(), 3u);
  EXPECT_EQ(s.frames[0].height, 400);  // the text screen, before initgraph takes the screen
  EXPECT_EQ(s.frames[1].height, 480);  // graphics at closegraph
  EXPECT_EQ(s.frames[2].height, 400);  // the text screen at the end
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[1], "console-over-graphics"));
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[2], "console-after-graphics"));
}

// getche echoes at the cursor and cgets reads a line with Backspace, from the key script.
TEST(ConsoleKeys, GetcheEchoesAndCgetsReadsALine) {
  const Scene s = run_scene("keys", "a,b,enter,x,y,backspace,z,q,r,s,t,u,v,w,enter");
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  // At most 8 characters: the line's limit.
  EXPECT_EQ(s.result.out, "[97][98]\nline 'xzqrstuv' 8\n");
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_TRUE(wirekit::test::matches_golden(s.frames[0], "console-keys"));
}

// With no display, no terminal and no backend asked for, the console's words go to standard
// output as text, the keys come from standard input.
TEST(ConsoleWithoutDisplay, WritesTextToStandardOutput) {
  const auto r = wirekit::test::run(TEXT_PROBE_PATH,
                                    {{"WIREKIT_SURFACE", ""}, {"DISPLAY", ""},
                                     {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                                    "ab\rxy\x7fz\r", "keys");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "keys: a[97]b[98]\n\nline: xy\b \bz\nline 'xz' 2\n");
  const auto box = wirekit::test::run(TEXT_PROBE_PATH, {{"WIREKIT_SURFACE", ""}, {"DISPLAY", ""},
                                                        {"WAYLAND_DISPLAY", ""}},
                                      "", "blocks");
  EXPECT_EQ(box.status, 0);
  EXPECT_NE(box.out.find("block one\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x90 row two"),
            std::string::npos)
      << "code page 437 as UTF-8: " << box.out;
}

// ---- the calls of conio.h on the console of this process, headless

class ConioCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WIREKIT_SURFACE", "headless", 1);
    unsetenv("WIREKIT_SNAPSHOT");
    textmode(C80);
    _setcursortype(_NORMALCURSOR);
  }
  static wirekit::surface::TextScreen& screen() { return wirekit::surface::console().text(); }
  static text_info info() {
    text_info t{};
    gettextinfo(&t);
    return t;
  }
  static std::string row(int y) {
    std::string s;
    for (int x = 0; x < 80; ++x) s += static_cast<char>(screen().character(x, y));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(ConioCalls, AttributesAsEachCallSetsThem) {
  struct Case {
    const char* name;
    std::function<void()> calls;
    int attribute;
  };
  const Case cases[] = {
      {"textcolor", [] { textcolor(YELLOW); }, 0x0E},
      {"textcolor with BLINK", [] { textcolor(LIGHTRED + BLINK); }, 0x8C},
      {"textbackground", [] { textbackground(BLUE); }, 0x17},
      {"textbackground past 7", [] { textbackground(WHITE); }, 0x77},
      {"colour then background", [] { textcolor(CYAN); textbackground(RED); }, 0x43},
      {"background then colour", [] { textbackground(RED); textcolor(WHITE + BLINK); }, 0xCF},
      {"textattr", [] { textattr(0x9E); }, 0x9E},
      {"highvideo", [] { highvideo(); }, 0x0F},
      {"lowvideo", [] { textattr(0x1F); lowvideo(); }, 0x17},
      {"normvideo", [] { textattr(0x4E); normvideo(); }, 0x07},
  };
  for (const Case& c : cases) {
    textattr(LIGHTGRAY);
    c.calls();
    EXPECT_EQ(info().attribute, c.attribute) << c.name;
    EXPECT_EQ(info().normattr, 0x07) << c.name;
    putch('A');
    EXPECT_EQ(screen().attribute_at(screen().cursor_x() - 1, screen().cursor_y()), c.attribute)
        << c.name << ": putch writes in it";
  }
}

TEST_F(ConioCalls, TheWindowAndTheCursorCountFromOneInsideIt) {
  window(10, 5, 20, 10);
  text_info t = info();
  EXPECT_EQ(t.winleft, 10);
  EXPECT_EQ(t.wintop, 5);
  EXPECT_EQ(t.winright, 20);
  EXPECT_EQ(t.winbottom, 10);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  gotoxy(3, 2);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 2);
  putch('Z');
  EXPECT_EQ(screen().character(11, 5), 'Z');  // column 12, row 6 of the screen
  EXPECT_EQ(info().curx, 4);
  EXPECT_EQ(info().cury, 2);
  for (const auto& [x, y] : {std::pair{12, 1}, std::pair{0, 1}, std::pair{1, 7}, std::pair{1, 0}}) {
    gotoxy(x, y);  // outside the window: ignored
    EXPECT_EQ(wherex(), 4) << x << "," << y;
    EXPECT_EQ(wherey(), 2) << x << "," << y;
  }
  for (const auto& w : {std::array{0, 1, 10, 10}, std::array{10, 10, 5, 20}, std::array{1, 1, 81, 25},
                        std::array{1, 1, 80, 26}}) {
    window(w[0], w[1], w[2], w[3]);  // refused
    EXPECT_EQ(info().winleft, 10);
    EXPECT_EQ(info().winbottom, 10);
  }
  window(1, 1, 80, 25);
  EXPECT_EQ(info().winright, 80);
}

TEST_F(ConioCalls, WritingCallsReturnWhatTheyWroteAndKeepTheColumnOnANewLine) {
  gotoxy(5, 3);
  EXPECT_EQ(cprintf("n=%d\n", 42), 5);
  EXPECT_EQ(row(2), "    n=42");
  EXPECT_EQ(wherex(), 9);  // \n went down a row without a return
  EXPECT_EQ(wherey(), 4);
  EXPECT_EQ(cputs("ab\rc"), 'c');
  EXPECT_EQ(row(3), "c       ab");
  EXPECT_EQ(putch('\xDB'), '\xDB');
  EXPECT_EQ(screen().character(1, 3), 0xDB);
  EXPECT_EQ(cputs(""), 0);
}

TEST_F(ConioCalls, ClearingAndLinesStayInsideTheWindowInItsBackground) {
  for (int y = 1; y <= 25; ++y) {
    gotoxy(1, y);
    cputs("0123456789");
  }
  window(3, 2, 6, 5);
  textbackground(GREEN);
  clrscr();
  EXPECT_EQ(row(0), "0123456789");
  EXPECT_EQ(row(1), "01    6789");
  EXPECT_EQ(row(4), "01    6789");
  EXPECT_EQ(row(5), "0123456789");
  EXPECT_EQ(screen().attribute_at(2, 1), 0x27);
  cputs("abcdefgh");  // fills two rows of the window
  gotoxy(2, 1);
  clreol();
  EXPECT_EQ(row(1), "01a   6789");
  gotoxy(1, 2);
  insline();
  EXPECT_EQ(row(2), "01    6789");
  EXPECT_EQ(row(3), "01efgh6789");
  delline();
  delline();
  EXPECT_EQ(row(2), "01    6789");
  EXPECT_EQ(row(3), "01    6789");
  EXPECT_EQ(row(6), "0123456789");
}

TEST_F(ConioCalls, ModesAndCursorShapes) {
  cputs("gone after textmode");
  textmode(C4350);
  EXPECT_EQ(info().screenheight, 50);
  EXPECT_EQ(info().screenwidth, 80);
  EXPECT_EQ(info().currmode, C4350);
  EXPECT_EQ(info().winbottom, 50);
  EXPECT_EQ(row(0), "");
  gotoxy(1, 50);
  EXPECT_EQ(wherey(), 50);
  textmode(C40);
  EXPECT_EQ(info().screenwidth, 40);
  textmode(LASTMODE);  // back to the mode before
  EXPECT_EQ(info().currmode, C4350);
  textattr(0x1E);
  textmode(99);  // none such: ignored
  EXPECT_EQ(info().currmode, C4350);
  EXPECT_EQ(info().attribute, 0x1E);
  textmode(MONO);
  EXPECT_EQ(info().attribute, 0x07);  // normal again
  struct Case {
    int type;
    wirekit::surface::CursorShape shape;
  };
  using wirekit::surface::CursorShape;
  for (const Case c : {Case{_NOCURSOR, CursorShape::none}, Case{_SOLIDCURSOR, CursorShape::solid},
                       Case{_NORMALCURSOR, CursorShape::normal}}) {
    _setcursortype(c.type);
    EXPECT_EQ(screen().cursor_shape(), c.shape) << c.type;
  }
  _setcursortype(7);  // not a shape: ignored
  EXPECT_EQ(screen().cursor_shape(), CursorShape::normal);
}

TEST_F(ConioCalls, BlocksTakeTheWholeScreensCoordinatesWhateverTheWindow) {
  gotoxy(3, 4);
  textattr(0x1F);
  cputs("hello");
  window(20, 10, 40, 20);  // plays no part
  char block[5 * 2] = {};
  ASSERT_EQ(gettext(3, 4, 7, 4, block), 1);
  EXPECT_EQ(std::string(block, 1), "h");
  EXPECT_EQ(block[1], 0x1F);
  EXPECT_EQ(block[8], 'o');
  ASSERT_EQ(puttext(1, 1, 5, 1, block), 1);
  EXPECT_EQ(row(0), "hello");
  ASSERT_EQ(movetext(1, 1, 5, 1, 2, 1), 1);  // overlapping, one to the right
  EXPECT_EQ(row(0), "hhello");
  EXPECT_EQ(gettext(0, 1, 5, 1, block), 0);
  EXPECT_EQ(puttext(1, 1, 5, 1, nullptr), 0);
  EXPECT_EQ(movetext(1, 1, 5, 1, 78, 1), 0);
}

TEST_F(ConioCalls, TextMemoryIsTheScreensCells) {
  auto* video = static_cast<unsigned char*>(MK_FP(0xB800, 0));
  auto* mono = static_cast<unsigned char*>(MK_FP(0xB000, 0));
  EXPECT_EQ(video, mono);  // both adapters' segments show the one text screen
  EXPECT_EQ(static_cast<unsigned char*>(MK_FP(0xB000, 0x8000)), video);  // the same place
  EXPECT_EQ(static_cast<unsigned char*>(MK_FP(0xB800, 162)), video + 162);
  const auto before = screen().generation();
  video[(2 * 80 + 3) * 2] = 'M';
  video[(2 * 80 + 3) * 2 + 1] = 0x4E;
  EXPECT_EQ(screen().character(3, 2), 'M');
  EXPECT_EQ(screen().attribute_at(3, 2), 0x4E);
  kbhit();  // a polling point: the change is seen
  EXPECT_GT(screen().generation(), before);
  char cell[2] = {};
  ASSERT_EQ(gettext(4, 3, 4, 3, cell), 1);
  EXPECT_EQ(cell[0], 'M');
  EXPECT_EQ(FP_SEG(video + 162), 0xB800);
  EXPECT_EQ(FP_OFF(video + 162), 162);
  // Other segments: a block FP_SEG gave comes back; anything else is memory of its own.
  static unsigned char mine[64];
  EXPECT_EQ(static_cast<unsigned char*>(MK_FP(FP_SEG(mine), FP_OFF(mine) + 5)), mine + 5);
  auto* elsewhere = static_cast<unsigned char*>(MK_FP(0x40, 0x17));
  elsewhere[0] = 1;
  elsewhere[0xFFFF - 0x17] = 2;  // a whole segment from there is the program's to write
  EXPECT_NE(elsewhere, video);
}

}  // namespace
