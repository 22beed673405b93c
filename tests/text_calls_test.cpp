// The text calls as programs make them, on the headless backend: the current position that
// outtext moves, the viewport, the settings and their errors, and calls without a surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "surface/graphics.h"
#include "surface/session/session.h"
#include "surface/snapshot/snapshot.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"

namespace {

using wirekit::surface::session;

class TextCalls : public wirekit::test::HeadlessGraphics {
 protected:
  static const wirekit::surface::Screen& screen() { return session().screen; }
  // Lit pixels outside the page rectangle given, corners included.
  static int lit_outside(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (screen().pixel(x, y) != 0 && (x < left || x > right || y < top || y > bottom)) ++n;
    return n;
  }
};

TEST_F(TextCalls, OuttextMovesThePositionOnlyWhenLeftJustifiedAcross) {
  struct Case { int font, direction, horiz, vert; bool moves; };
  const Case cases[] = {{DEFAULT_FONT, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, true},
                        {TRIPLEX_FONT, HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, true},
                        {DEFAULT_FONT, HORIZ_DIR, CENTER_TEXT, TOP_TEXT, false},
                        {GOTHIC_FONT, HORIZ_DIR, RIGHT_TEXT, TOP_TEXT, false},
                        {DEFAULT_FONT, VERT_DIR, LEFT_TEXT, TOP_TEXT, false},
                        {SMALL_FONT, VERT_DIR, LEFT_TEXT, BOTTOM_TEXT, false}};
  for (const Case& c : cases) {
    settextstyle(c.font, c.direction, 2);
    settextjustify(c.horiz, c.vert);
    ASSERT_EQ(graphresult(), grOk);
    moveto(40, 100);
    outtext("Label");
    const int width = textwidth("Label");
    EXPECT_GT(width, 0);
    EXPECT_EQ(getx(), c.moves ? 40 + width : 40) << "font " << c.font << " dir " << c.direction;
    EXPECT_EQ(gety(), 100);
    outtextxy(300, 300, "Label");
    EXPECT_EQ(getx(), c.moves ? 40 + width : 40) << "outtextxy leaves the position";
  }
}

// Text that continues where the last outtext ended lines up exactly with one outtextxy.
TEST_F(TextCalls, SuccessiveOuttextCallsJoinUp) {
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  moveto(20, 50);
  outtext("Wire");
  outtext("kit");
  const std::vector<std::uint8_t> pieces(screen().pixels().begin(), screen().pixels().end());
  cleardevice();
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  outtextxy(20, 50, "Wirekit");
  EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), screen().pixels().begin()));
}

TEST_F(TextCalls, TextIsRelativeToTheViewportAndClippedToIt) {
  setviewport(100, 120, 299, 219, 1);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "\xDB");  // a full block: its corner is the viewport's
  EXPECT_EQ(screen().pixel(100, 120), 15);
  EXPECT_EQ(screen().pixel(99, 120), 0);
  EXPECT_EQ(screen().pixel(115, 135), 15);
  for (int font : {DEFAULT_FONT, TRIPLEX_FONT}) {
    for (int direction : {HORIZ_DIR, VERT_DIR}) {
      settextstyle(font, direction, 6);
      outtextxy(-30, -20, "Spilling over every side");
      outtextxy(150, 80, "Spilling over every side");
    }
  }
  EXPECT_EQ(lit_outside(100, 120, 299, 219), 0);
  // Clipping off: the same text reaches past the viewport.
  setviewport(100, 120, 299, 219, 0);
  outtextxy(150, 80, "Spilling over every side");
  EXPECT_GT(lit_outside(100, 120, 299, 219), 0);
}

// The largest user factors in the default font: a glyph pixel's block is cut to the viewport
// before it is filled, so one 'M' fills the viewport alone, at once.
TEST_F(TextCalls, TheLargestUserFactorsFillTheViewportAndNoMore) {
  setviewport(100, 120, 299, 219, 1);
  setusercharsize(32767, 1, 32767, 1);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  ASSERT_EQ(graphresult(), grOk);
  outtextxy(0, 0, "M");
  EXPECT_EQ(lit_outside(100, 120, 299, 219), 0);
  EXPECT_EQ(lit_outside(0, 0, -1, -1), 200 * 100);
  // Up the screen from the viewport's bottom row: the same first block, turned.
  settextstyle(DEFAULT_FONT, VERT_DIR, USER_CHAR_SIZE);
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  setcolor(9);
  outtextxy(0, 99, "MMMM");
  EXPECT_EQ(lit_outside(100, 120, 299, 219), 0);
  for (const auto& [x, y] : {std::pair{100, 120}, {299, 219}, {150, 170}})
    EXPECT_EQ(screen().pixel(x, y), 9) << x << "," << y;
}

TEST_F(TextCalls, SettingsReadBackAndBadOnesAreErrorsThatChangeNothing) {
  settextstyle(GOTHIC_FONT, VERT_DIR, 5);
  settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
  textsettingstype t{};
  gettextsettings(&t);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(t.font, GOTHIC_FONT);
  EXPECT_EQ(t.direction, VERT_DIR);
  EXPECT_EQ(t.charsize, 5);
  EXPECT_EQ(t.horiz, RIGHT_TEXT);
  EXPECT_EQ(t.vert, BOTTOM_TEXT);

  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"direction 2", [] { settextstyle(TRIPLEX_FONT, 2, 4); }},
      {"charsize 11", [] { settextstyle(TRIPLEX_FONT, HORIZ_DIR, 11); }},
      {"justify 3", [] { settextjustify(3, TOP_TEXT); }},
      {"justify -1", [] { settextjustify(LEFT_TEXT, -1); }},
      {"divisor 0", [] { setusercharsize(1, 0, 1, 1); }},
      {"negative factor", [] { setusercharsize(1, 1, -3, 1); }}};
  for (const auto& [what, call] : refused) {
    call();
    EXPECT_EQ(graphresult(), grError) << what;
    textsettingstype now{};
    gettextsettings(&now);
    EXPECT_EQ(now.font, GOTHIC_FONT) << what;
    EXPECT_EQ(now.direction, VERT_DIR) << what;
    EXPECT_EQ(now.charsize, 5) << what;
    EXPECT_EQ(now.horiz, RIGHT_TEXT) << what;
  }
  gettextsettings(nullptr);
  EXPECT_EQ(graphresult(), grError);

  // A font we do not have (13, at five times) keeps the text as it was, at its own size.
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  for (int font : {11, 13, -1}) {
    settextstyle(font, VERT_DIR, 5);
    EXPECT_EQ(graphresult(), grInvalidFontNum) << font;
    gettextsettings(&t);
    EXPECT_EQ(t.font, SMALL_FONT) << font;
    EXPECT_EQ(t.direction, HORIZ_DIR) << font;
    EXPECT_EQ(t.charsize, 4) << font;
    EXPECT_EQ(textheight("x"), 7) << font;
  }
}

TEST_F(TextCalls, UserCharSizeScalesStrokedText) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  const int w = textwidth("Scale"), h = textheight("Scale");
  setusercharsize(3, 1, 1, 2);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  ASSERT_EQ(graphresult(), grOk);
  EXPECT_NEAR(textwidth("Scale"), 3 * w, 1);
  EXPECT_NEAR(textheight("Scale"), h / 2.0, 1);
}

TEST_F(TextCalls, GraphdefaultsAndInitgraphRestoreTheDefaultText) {
  for (const auto& reset : std::vector<std::function<void()>>{
           [] { graphdefaults(); },
           [] {
             closegraph();
             int d = DETECT, m = 0;
             initgraph(&d, &m, "");
           }}) {
    settextstyle(SCRIPT_FONT, VERT_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(5, 1, 5, 1);
    reset();
    textsettingstype t{};
    gettextsettings(&t);
    EXPECT_EQ(t.font, DEFAULT_FONT);
    EXPECT_EQ(t.direction, HORIZ_DIR);
    EXPECT_EQ(t.charsize, 1);
    EXPECT_EQ(t.horiz, LEFT_TEXT);
    EXPECT_EQ(t.vert, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    EXPECT_EQ(textwidth("ab"), 16) << "the user factors are back to 1";
  }
}

TEST_F(TextCalls, NullTextDrawsNothing) {
  outtext(nullptr);
  outtextxy(10, 10, nullptr);
  EXPECT_EQ(textwidth(nullptr), 0);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(lit_outside(0, 0, -1, -1), 0);
}

TEST(TextCallsClosed, WithoutAnOpenSurfaceNothingIsDrawnAndTheCodeSaysSo) {
  closegraph();
  textsettingstype t{};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"outtext", [] { outtext("x"); }},
      {"outtextxy", [] { outtextxy(1, 1, "x"); }},
      {"settextstyle", [] { settextstyle(1, 0, 1); }},
      {"settextjustify", [] { settextjustify(1, 1); }},
      {"setusercharsize", [] { setusercharsize(1, 1, 1, 1); }},
      {"textwidth", [] { EXPECT_EQ(textwidth("x"), 0); }},
      {"textheight", [] { EXPECT_EQ(textheight("x"), 0); }},
      {"gettextsettings", [&] { gettextsettings(&t); }}};
  for (const auto& [name, call] : calls) {
    graphresult();
    call();
    EXPECT_EQ(graphresult(), grNoInitGraph) << name;
  }
}

// Labels as a program lays them out: a title, a menu that outtext continues along a line,
// upright axis labels, and text inside a clipping viewport.
TEST_F(TextCalls, GoldenLabelsOfAProgram) {
  setcolor(YELLOW);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  outtextxy(320, 8, "Wireframe Viewer");
  settextjustify(LEFT_TEXT, TOP_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  moveto(20, 60);
  const char* items[] = {"File ", "View ", "Rotate ", "Help"};
  for (int i = 0; i < 4; ++i) {
    setcolor(i + 10);
    outtext(items[i]);
  }
  setcolor(LIGHTGRAY);
  line(60, 120, 60, 400);
  line(60, 400, 560, 400);
  settextstyle(SMALL_FONT, HORIZ_DIR, 3);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  outtextxy(310, 406, "x axis (pixels)");
  settextstyle(SANS_SERIF_FONT, VERT_DIR, 2);
  settextjustify(RIGHT_TEXT, CENTER_TEXT);
  outtextxy(54, 260, "y axis");
  setviewport(200, 150, 450, 300, 1);
  setcolor(LIGHTGREEN);
  rectangle(0, 0, 250, 150);
  settextstyle(GOTHIC_FONT, HORIZ_DIR, 6);
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  outtextxy(-20, 100, "Clipped");
  EXPECT_TRUE(wirekit::test::matches_golden(wirekit::surface::capture(session().screen),
                                            "text-calls"));
}

}  // namespace
