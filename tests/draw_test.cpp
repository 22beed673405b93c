// The screen model's drawing primitives: a golden picture per family of calls, and properties
// where no exact reference exists (circles, fills within outlines, flood fill reach, image
// operations, viewport clipping, arc angles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "surface/model/screen.h"
#include "tests/support/golden.h"

namespace {

using wirekit::surface::Outcome;
using wirekit::surface::Screen;

struct Family {
  const char* name;
  std::vector<std::function<void(Screen&)>> calls;
};

const std::array<std::uint8_t, 8> checker = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};

std::vector<Family> families() {
  return {
      {"draw-lines",
       {[](Screen& s) { for (int st = 0; st < 5; ++st) { s.set_line_style(st, 0x9249, 1); s.line(10, 10 + 10 * st, 300, 10 + 10 * st); } },
        [](Screen& s) { for (int st = 0; st < 5; ++st) { s.set_line_style(st, 0x9249, 3); s.line(10, 70 + 10 * st, 300, 90 + 10 * st); } },
        [](Screen& s) { s.set_line_style(3, 0, 1); for (int a = 0; a < 16; ++a) s.line(480, 100, 480 + int(90 * std::cos(a * 0.3927)), 100 - int(90 * std::sin(a * 0.3927))); },
        [](Screen& s) { s.set_line_style(0, 0, 1); s.set_color(10); s.set_position(20, 300); s.line_to(120, 200); s.line_rel(100, 100); s.line_rel(-50, 50); },
        [](Screen& s) { s.set_color(14); s.rectangle(300, 200, 420, 300); s.set_line_style(1, 0, 3); s.rectangle(440, 200, 600, 300); },
        [](Screen& s) { s.set_line_style(0, 0, 1); s.set_color(13); const int p[] = {50, 460, 150, 360, 250, 460, 50, 460}; s.draw_poly(p); const int q[] = {300, 460, 350, 360, 400, 460, 450, 360}; s.draw_poly(q); },
        [](Screen& s) { s.set_write_mode(1); s.set_color(15); s.bar(500, 350, 620, 470); s.line(500, 350, 620, 470); s.rectangle(520, 370, 600, 450); }}},
      {"draw-curves",
       {[](Screen& s) { for (int r = 0; r <= 60; r += 12) s.circle(80, 80, r); },
        [](Screen& s) { s.set_color(11); s.arc(240, 80, 310, 180, 60); s.arc(240, 80, -45, 45, 40); s.arc(240, 80, 400, 450, 20); },
        [](Screen& s) { s.set_color(14); s.ellipse(420, 80, 0, 360, 100, 40); s.ellipse(420, 80, 90, 270, 40, 70); s.ellipse(420, 80, 0, 360, 0, 30); },
        [](Screen& s) { s.set_color(12); s.set_line_style(0, 0, 3); s.circle(100, 260, 70); s.arc(260, 260, 0, 135, 70); s.set_line_style(0, 0, 1); },
        [](Screen& s) { s.set_color(10); s.set_aspect(10000, 20000); s.circle(450, 260, 100); s.set_aspect(10000, 10000); },
        [](Screen& s) { s.set_color(9); s.circle(620, 460, 100); s.circle(-20, 470, 60); }}},
      {"draw-fills",
       {[](Screen& s) { for (int p = 0; p < 12; ++p) { s.set_fill_style(p, 1 + p); s.bar(5 + 53 * p, 5, 50 + 53 * p, 80); } },
        [](Screen& s) { s.set_fill_pattern(checker, 13); s.bar(5, 90, 100, 150); },
        [](Screen& s) { s.set_color(15); s.set_fill_style(7, 3); s.bar3d(130, 120, 200, 200, 20, true); s.set_fill_style(1, 4); s.bar3d(240, 120, 300, 200, 20, false); },
        [](Screen& s) { s.set_color(14); s.set_fill_style(8, 2); const int p[] = {350, 100, 450, 200, 550, 100, 520, 200, 380, 200}; s.fill_poly(p); },
        [](Screen& s) { s.set_color(15); s.set_fill_style(9, 12); s.fill_ellipse(80, 300, 70, 40); s.set_fill_style(4, 11); s.pie_slice(240, 300, 45, 315, 60); s.set_fill_style(5, 10); s.sector(400, 300, 310, 180, 70, 40); },
        [](Screen& s) { s.set_color(12); s.rectangle(480, 230, 630, 380); s.line(480, 230, 630, 380); s.circle(555, 305, 40); s.set_fill_style(11, 14); std::size_t n; s.flood_fill(600, 260, 12, &n); s.set_fill_style(1, 9); s.flood_fill(555, 290, 12, &n); },
        [](Screen& s) { s.set_fill_style(0, 5); s.bar(0, 400, 639, 479); s.set_fill_style(2, 6); s.bar(-20, 420, 100, 500); s.set_fill_style(10, 15); s.bar(560, 420, 700, 460); }}},
      {"draw-images",
       {[](Screen& s) { for (int i = 0; i < 16; ++i) { s.set_fill_style(1, i); s.bar(10 + 6 * i, 10, 15 + 6 * i, 60); } s.set_color(15); s.circle(60, 35, 30); },
        [](Screen& s) {
          std::vector<std::uint8_t> block(Screen::image_bytes(5, 5, 110, 65));
          std::size_t n;
          s.get_image(5, 5, 110, 65, block.data(), &n);
          for (int op = 0; op < 5; ++op) {
            s.set_fill_style(op == 3 ? 1 : 9, 6 + op);
            s.bar(10 + 125 * op, 120, 120 + 125 * op, 200);
            s.put_image(5 + 125 * op, 130, block.data(), op, &n);
          }
          s.put_image(590, 440, block.data(), 0, &n);  // clipped at the right and bottom
          s.put_image(-50, 300, block.data(), 1, &n);  // and at the left
        }}},
      {"draw-palette",
       {[](Screen& s) { for (int i = 0; i < 16; ++i) { s.set_fill_style(1, i); s.bar(40 * i, 0, 40 * i + 39, 479); } },
        [](Screen& s) { s.set_background(1); s.set_palette_register(15, 36); s.set_palette_register(3, 99); s.set_rgb(2, 255, 128, 0); }}},
      {"draw-viewport",
       {[](Screen& s) { s.set_fill_style(11, 8); s.bar(0, 0, 639, 479); s.set_viewport(100, 80, 400, 300, true); s.clear_viewport(); },
        [](Screen& s) { s.set_color(15); s.circle(0, 0, 50); s.circle(300, 220, 60); s.line(-50, 110, 400, 110); s.set_fill_style(1, 4); s.bar(250, -30, 350, 30); },
        [](Screen& s) { s.set_color(14); const int p[] = {-40, 200, 100, 150, 60, 260}; s.set_fill_style(7, 2); s.fill_poly(p); s.set_fill_style(1, 6); std::size_t n; s.flood_fill(150, 60, 15, &n); },
        [](Screen& s) { s.set_viewport(450, 300, 600, 450, false); s.set_color(10); s.circle(75, 75, 100); s.rectangle(0, 0, 150, 150); }}},
  };
}

wirekit::surface::Image picture(const Screen& s) { return wirekit::surface::capture(s); }

TEST(DrawGolden, EachFamilyOfCallsMatchesItsPicture) {
  for (const Family& f : families()) {
    Screen s;
    for (const auto& call : f.calls) call(s);
    EXPECT_TRUE(wirekit::test::matches_golden(picture(s), f.name)) << f.name;
  }
}

// The lit pixels of a screen, as positions.
std::set<std::pair<int, int>> lit(const Screen& s) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x)
      if (s.pixel(x, y) != 0) out.emplace(x, y);
  return out;
}

TEST(DrawCircle, SymmetricInEightWaysAtTheRadiusOnTheAxesAndClosed) {
  const int cx = 320, cy = 240;
  for (const int r : {0, 1, 2, 3, 4, 7, 10, 37, 100, 199, 239}) {
    Screen s;
    s.set_color(12);
    s.circle(cx, cy, r);
    const auto px = lit(s);
    for (const auto& [x, y] : px) {
      const int dx = x - cx, dy = y - cy;
      for (const auto& [mx, my] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}}) {
        ASSERT_TRUE(px.count({cx + mx, cy + my})) << "r " << r << ": (" << dx << "," << dy
                                                  << ") has no mirror (" << mx << "," << my << ")";
      }
      EXPECT_LE(std::abs(std::hypot(dx, dy) - r), 0.75) << "r " << r << " at " << dx << "," << dy;
    }
    for (const auto& [x, y] : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}})
      EXPECT_TRUE(px.count({x, y})) << "r " << r << " misses the axis pixel " << x << "," << y;
    for (const auto& [x, y] : {std::pair{cx + r + 1, cy}, {cx, cy - r - 1}})
      EXPECT_FALSE(px.count({x, y})) << "r " << r;
    if (r < 2) continue;
    // Closed: a 4-connected fill from the centre stays within the circle.
    std::size_t n = 0;
    s.set_fill_style(1, 3);
    ASSERT_EQ(s.flood_fill(cx, cy, 12, &n), Outcome::ok);
    EXPECT_EQ(s.pixel(0, 0), 0) << "r " << r << ": the fill leaked out";
    EXPECT_GT(n, 0u);
  }
}

// A full thin circle walks its octant once; the general curve (an ellipse of equal radii) walks
// the same octant by another road: the same pixels, the same count and the same arc ends, inside
// the clip, across each of its sides, wholly outside, and with the viewport's clip off.
TEST(DrawCircle, EqualsTheEllipseOfEqualRadiiPixelForPixel) {
  struct View { int left, top, right, bottom; bool clip; };
  const View views[] = {{0, 0, 639, 479, true}, {150, 100, 400, 300, true},
                        {150, 100, 400, 300, false}};
  const int radii[] = {0, 1, 2, 5, 12, 37, 50, 99, 200, 333, 1000};
  const std::pair<int, int> centres[] = {{320, 240}, {0, 0}, {-30, 200}, {660, 100},
                                         {100, -40}, {250, 520}, {-2000, 100}, {125, 100}};
  for (const View& v : views) {
    for (const int r : radii) {
      for (const auto& [x, y] : centres) {
        Screen a, b;
        ASSERT_EQ(a.set_viewport(v.left, v.top, v.right, v.bottom, v.clip), Outcome::ok);
        ASSERT_EQ(b.set_viewport(v.left, v.top, v.right, v.bottom, v.clip), Outcome::ok);
        a.set_color(11);
        b.set_color(11);
        const std::size_t n = a.circle(x, y, r), m = b.ellipse(x, y, 0, 360, r, r);
        ASSERT_EQ(n, m) << "r " << r << " at " << x << "," << y;
        ASSERT_TRUE(std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin()))
            << "r " << r << " at " << x << "," << y << " viewport " << v.left << " clip " << v.clip;
        const auto& ca = a.arc_coords();
        const auto& cb = b.arc_coords();
        EXPECT_EQ((std::vector<int>{ca.x, ca.y, ca.xstart, ca.ystart, ca.xend, ca.yend}),
                  (std::vector<int>{cb.x, cb.y, cb.xstart, cb.ystart, cb.xend, cb.yend}));
      }
    }
  }
}

TEST(DrawEllipse, ClosedWithEveryRowOfItsHeightFilled) {
  struct Case { int a, b; };
  for (const Case c : {Case{70, 40}, Case{40, 70}, Case{200, 3}, Case{3, 200}, Case{300, 230},
                       Case{1, 1}, Case{5, 0}}) {
    Screen s;
    s.set_color(12);
    s.ellipse(320, 240, 0, 360, c.a, c.b);
    std::size_t n = 0;
    s.set_fill_style(1, 3);
    ASSERT_EQ(s.flood_fill(320 + c.a / 2, 240, 12, &n), Outcome::ok);
    EXPECT_EQ(s.pixel(0, 0), 0) << c.a << "x" << c.b << ": the fill leaked out";
    for (const auto& [x, y] : {std::pair{320 + c.a, 240}, {320 - c.a, 240}, {320, 240 + c.b},
                               {320, 240 - c.b}})
      EXPECT_EQ(s.pixel(x, y), 12) << c.a << "x" << c.b << " misses " << x << "," << y;
    Screen f;
    f.set_color(12);
    f.set_fill_style(1, 9);
    f.fill_ellipse(320, 240, c.a, c.b);
    for (int y = 240 - c.b; y <= 240 + c.b; ++y)
      EXPECT_NE(f.pixel(320, y), 0) << c.a << "x" << c.b << ": row " << y << " unfilled";
  }
}

// A filled shape's fill lies, row by row, between the outermost pixels of its outline.
TEST(DrawFilledShapes, NoFillPixelOutsideTheOutline) {
  const std::vector<std::pair<const char*, std::function<void(Screen&)>>> shapes = {
      {"fillellipse", [](Screen& s) { s.fill_ellipse(300, 200, 150, 70); }},
      {"thin fillellipse", [](Screen& s) { s.fill_ellipse(300, 200, 3, 100); }},
      {"pieslice", [](Screen& s) { s.pie_slice(300, 200, 20, 250, 120); }},
      {"sector wrapping", [](Screen& s) { s.sector(300, 200, 300, 60, 200, 90); }},
      {"convex fillpoly", [](Screen& s) { const int p[] = {100, 100, 400, 50, 500, 300, 150, 400}; s.fill_poly(p); }},
      {"concave fillpoly", [](Screen& s) { const int p[] = {100, 100, 300, 250, 500, 100, 450, 400, 150, 400}; s.fill_poly(p); }},
      {"bar3d", [](Screen& s) { s.bar3d(100, 100, 300, 300, 30, true); }},
  };
  for (const auto& [name, draw] : shapes) {
    Screen s;
    s.set_color(12);
    s.set_fill_style(1, 9);
    draw(s);
    bool any_fill = false;
    for (int y = 0; y < Screen::height; ++y) {
      int lo = Screen::width, hi = -1;
      for (int x = 0; x < Screen::width; ++x)
        if (s.pixel(x, y) == 12) { lo = std::min(lo, x); hi = std::max(hi, x); }
      for (int x = 0; x < Screen::width; ++x) {
        if (s.pixel(x, y) != 9) continue;
        any_fill = true;
        ASSERT_TRUE(x > lo && x < hi) << name << ": fill at (" << x << "," << y
                                      << ") outside the outline " << lo << "-" << hi;
      }
    }
    EXPECT_TRUE(any_fill) << name;
  }
}

// The even-odd spans of row y as the fill has always found them: every edge that crosses the
// row (from its upper end to just above its lower end), its crossing in double precision, the
// crossings sorted, each pair filled from ceil to floor, clipped to [left, right].
std::vector<std::pair<int, int>> plain_spans(const std::vector<std::pair<int, int>>& p, int y,
                                             int left, int right) {
  std::vector<double> cross;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto [xa, ya] = p[i];
    const auto [xb, yb] = p[(i + 1) % p.size()];
    if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
    cross.push_back(xa + double(y - ya) * (xb - xa) / (yb - ya));
  }
  std::sort(cross.begin(), cross.end());
  std::vector<std::pair<int, int>> spans;
  for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
    const int from = int(std::max(std::ceil(cross[k]), double(left)));
    const int to = int(std::min(std::floor(cross[k + 1]), double(right)));
    if (from <= to) spans.emplace_back(from, to);
  }
  return spans;
}

// The fill of `p` checked row by row (every `step`-th row) against plain_spans: the outline
// where an outline alone draws, else the fill where a span holds the pixel, else nothing.
void expect_fill_matches(const std::vector<std::pair<int, int>>& p, int step, const char* what) {
  std::vector<int> flat, closed;
  for (const auto& [x, y] : p) flat.insert(flat.end(), {x, y});
  closed = flat;
  closed.insert(closed.end(), {p[0].first, p[0].second});
  Screen s, outline;
  s.set_color(12);
  outline.set_color(12);
  s.set_fill_style(1, 9);
  s.fill_poly(flat);
  outline.draw_poly(closed);
  for (int y = 0; y < Screen::height; y += step) {
    std::vector<std::uint8_t> want(Screen::width, 0);
    for (const auto& [from, to] : plain_spans(p, y, 0, Screen::width - 1))
      std::fill(want.begin() + from, want.begin() + to + 1, std::uint8_t{9});
    const std::size_t row = std::size_t(y) * Screen::width;
    for (std::size_t x = 0; x < Screen::width; ++x)
      if (outline.pixels()[row + x] != 0) want[x] = 12;
    const auto got = s.pixels().subspan(row, Screen::width);
    const auto differ = std::mismatch(want.begin(), want.end(), got.begin());
    ASSERT_TRUE(differ.first == want.end())
        << what << ": row " << y << " pixel " << differ.first - want.begin() << " is "
        << int(*differ.second) << ", not " << int(*differ.first);
  }
}

// Random polygons of every shape: self-crossing, with level edges, repeated corners, corners
// off the screen and 16-bit extremes.
TEST(DrawFillPoly, EvenOddSpansMatchAPlainScanOfEveryEdge) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> near(-150, 790), count(2, 40), pick(0, 19);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::pair<int, int>> p;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      int x = near(random), y = near(random) * 3 / 4;
      if (pick(random) == 0 && !p.empty()) y = p.back().second;  // a level edge
      if (pick(random) == 1 && !p.empty()) x = p.back().first, y = p.back().second;
      if (pick(random) == 2) x = pick(random) < 10 ? -32768 : 32767;
      p.emplace_back(x, y);
    }
    expect_fill_matches(p, 1, ("random polygon " + std::to_string(round)).c_str());
  }
}

// Corners anywhere on the screen: rows that many edges cross (thousands, with 20,000 corners)
// are read by the parity of their crossings, not put in order; the pixels are the same.
TEST(DrawFillPoly, RowsOfManyCrossingsFillAsThePlainScanDoes) {
  std::mt19937 random(64);
  std::uniform_int_distribution<int> x(-30, 670), y(-30, 510);
  for (const int n : {65, 200, 1000, 20000}) {
    std::vector<std::pair<int, int>> p;
    for (int i = 0; i < n; ++i) p.emplace_back(x(random), y(random));
    if (n == 200) p[7] = {5, p[6].second};  // a level edge among them
    expect_fill_matches(p, n > 1000 ? 13 : 1, ("corners " + std::to_string(n)).c_str());
  }
}

// 100,000 corners wandering over the screen in small steps, crossing themselves everywhere: the
// fill is no longer quadratic in the edges, and is still the plain scan's.
TEST(DrawFillPoly, AHundredThousandCornersFillAsThePlainScanDoes) {
  std::mt19937 random(100000);
  std::uniform_int_distribution<int> step(-4, 4);
  std::vector<std::pair<int, int>> p;
  int x = 320, y = 240;
  for (int i = 0; i < 100000; ++i) {
    x = std::clamp(x + step(random), -20, 660);
    y = std::clamp(y + step(random), -20, 500);
    p.emplace_back(x, y);
  }
  expect_fill_matches(p, 7, "100,000 corners");
}

// The pixels reachable from `seed` through 4-neighbours that are not `border`.
std::vector<bool> reachable(const Screen& s, int sx, int sy, int border) {
  std::vector<bool> seen(std::size_t(Screen::width) * Screen::height, false);
  std::vector<std::pair<int, int>> todo{{sx, sy}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= Screen::width || y >= Screen::height) continue;
    const std::size_t i = std::size_t(y) * Screen::width + std::size_t(x);
    if (seen[i] || s.pixel(x, y) == border) continue;
    seen[i] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return seen;
}

TEST(DrawFloodFill, FillsEveryReachablePixelAndStopsAtTheBorder) {
  struct Case { double density; int fill_colour; int pattern = 1; };
  // Fill colours: another colour, the border colour itself, and a colour already on the screen;
  // and a pattern, whose pixels without a bit take 0.
  for (const Case c : {Case{0.3, 5}, Case{0.4, 12}, Case{0.2, 7}, Case{0.25, 6, 8}}) {
    Screen s;
    std::mt19937 rng(1234);
    std::bernoulli_distribution wall(c.density);
    for (int y = 0; y < Screen::height; ++y)
      for (int x = 0; x < Screen::width; ++x)
        s.put_pixel(x, y, wall(rng) ? 12 : int(rng() % 8));
    s.put_pixel(320, 240, 3);
    const std::vector<std::uint8_t> before(s.pixels().begin(), s.pixels().end());
    const auto reach = reachable(s, 320, 240, 12);
    s.set_fill_style(c.pattern, c.fill_colour);
    Screen pattern;  // the fill style's own pixels, from a bar over the page
    pattern.set_fill_style(c.pattern, c.fill_colour);
    pattern.bar(0, 0, 639, 479);
    std::size_t n = 0;
    ASSERT_EQ(s.flood_fill(320, 240, 12, &n), Outcome::ok);
    std::size_t expected_n = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      expected_n += reach[i];
      const int want = reach[i] ? pattern.pixels()[i] : before[i];
      ASSERT_EQ(s.pixels()[i], want) << "pixel " << i % 640 << "," << i / 640;
    }
    EXPECT_EQ(n, expected_n);
  }
}

// A screen-sized maze of one-pixel corridors: one winding path of about 150,000 pixels.
TEST(DrawFloodFill, ScreenSizedMazeNeedsNoDeepStack) {
  Screen s;
  for (int y = 1; y < Screen::height; y += 2) {
    s.set_color(12);
    s.line(0, y, Screen::width - 1, y);
    const int gap = (y / 2) % 2 == 0 ? Screen::width - 1 : 0;  // alternate ends: a serpentine
    s.put_pixel(gap, y, 0);
  }
  s.set_fill_style(1, 4);
  std::size_t n = 0;
  ASSERT_EQ(s.flood_fill(0, 0, 12, &n), Outcome::ok);
  std::size_t open = 0;
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) {
      if (s.pixel(x, y) == 12) continue;
      ++open;
      ASSERT_EQ(s.pixel(x, y), 4) << "unfilled corridor pixel " << x << "," << y;
    }
  EXPECT_EQ(n, open);
  EXPECT_GT(open, 150000u);
}

TEST(DrawFloodFill, SeedOnTheBorderOrOutsideTheClipFillsNothing) {
  Screen s;
  s.put_pixel(10, 10, 12);
  std::size_t n = 1;
  EXPECT_EQ(s.flood_fill(10, 10, 12, &n), Outcome::ok);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(s.flood_fill(-1, 10, 12, &n), Outcome::ok);
  EXPECT_EQ(s.flood_fill(10, 700, 12, &n), Outcome::ok);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(lit(s).size(), 1u);
}

TEST(DrawImage, EveryPutOperationFollowsItsTruthTable) {
  struct Op { int op; int (*result)(int src, int dst); };
  const Op ops[] = {{0, [](int src, int) { return src; }},
                    {1, [](int src, int dst) { return src ^ dst; }},
                    {2, [](int src, int dst) { return src | dst; }},
                    {3, [](int src, int dst) { return src & dst; }},
                    {4, [](int src, int) { return 15 - src; }}};
  for (const Op& o : ops) {
    Screen s;
    for (int x = 0; x < 16; ++x) s.put_pixel(x, 0, x);  // the source row: every colour
    std::vector<std::uint8_t> block(Screen::image_bytes(0, 0, 15, 0));
    std::size_t n = 0;
    ASSERT_EQ(s.get_image(0, 0, 15, 0, block.data(), &n), Outcome::ok);
    for (int dst = 0; dst < 16; ++dst) {
      for (int x = 0; x < 16; ++x) s.put_pixel(100 + x, 10 + dst, dst);
      ASSERT_EQ(s.put_image(100, 10 + dst, block.data(), o.op, &n), Outcome::ok);
      for (int src = 0; src < 16; ++src)
        ASSERT_EQ(s.pixel(100 + src, 10 + dst), o.result(src, dst))
            << "op " << o.op << " src " << src << " dst " << dst;
    }
  }
}

TEST(DrawImage, BlockStartsWithWidthAndHeightAndRoundTripsAnyWidth) {
  for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {8, 2}, {9, 5}, {100, 100}, {333, 30}}) {
    Screen s;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.put_pixel(50 + x, 20 + y, (x * 7 + y * 3) % 16);
    const std::size_t bytes = Screen::image_bytes(50, 20, 50 + w - 1, 20 + h - 1);
    EXPECT_EQ(bytes, 4 + std::size_t(h) * 4 * std::size_t((w + 7) / 8));
    std::vector<std::uint8_t> block(bytes + 16, 0xA5);  // guard bytes after the block
    std::size_t n = 0;
    ASSERT_EQ(s.get_image(50 + w - 1, 20 + h - 1, 50, 20, block.data(), &n), Outcome::ok);
    EXPECT_EQ(block[0] | block[1] << 8, w);
    EXPECT_EQ(block[2] | block[3] << 8, h);
    for (std::size_t i = bytes; i < block.size(); ++i) ASSERT_EQ(block[i], 0xA5) << w << "x" << h;
    Screen t;
    ASSERT_EQ(t.put_image(300, 200, block.data(), 0, &n), Outcome::ok);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(t.pixel(300 + x, 200 + y), s.pixel(50 + x, 20 + y)) << w << "x" << h;
    EXPECT_EQ(lit(t).size(), lit(s).size());
  }
}

// A block put at every alignment of its groups of eight pixels to the page, clipped at each
// side of the page and of a clipping viewport, by every operation, against the same put pixel
// by pixel.
TEST(DrawImage, PutAtAnyOffsetAndClipEqualsPixelByPixel) {
  constexpr int w = 37, h = 9;
  Screen source;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) source.put_pixel(x, y, (x * 5 + y * 3) % 16);
  std::vector<std::uint8_t> block(Screen::image_bytes(0, 0, w - 1, h - 1));
  std::size_t n = 0;
  ASSERT_EQ(source.get_image(0, 0, w - 1, h - 1, block.data(), &n), Outcome::ok);
  auto combine = [](int op, int src, int dst) {
    switch (op) {
      case 0: return src;
      case 1: return src ^ dst;
      case 2: return src | dst;
      case 3: return src & dst;
      default: return 15 - src;
    }
  };
  struct View { int left, top, right, bottom; bool clip; };
  // The background: stripes three pixels wide in every colour.
  auto background = [](int x) { return (x / 3) % 16; };
  Screen s;
  // Stripes over the rows y0 to y1 (every page row at first, then each block's place again).
  auto stripes = [&](int x0, int x1, int y0, int y1) {
    ASSERT_EQ(s.set_viewport(0, 0, 639, 479, true), Outcome::ok);
    for (int x = x0 / 3 * 3; x <= x1; x += 3) {
      s.set_fill_style(1, background(x));
      s.bar(x, y0, x + 2, y1);
    }
  };
  stripes(0, 639, 0, 479);
  for (const View v : {View{0, 0, 639, 479, true}, View{101, 50, 300, 200, true},
                       View{101, 50, 300, 200, false}}) {
    for (const int ox : {-40, -37, -36, -9, -8, -7, -1, 0, 1, 3, 7, 8, 60, 101, 180, 600, 603,
                         610, 639, 640}) {
      for (const int oy : {-8, -1, 0, 4, 146, 300, 471, 479}) {
        for (int op = 0; op < 5; ++op) {
          ASSERT_EQ(s.set_viewport(v.left, v.top, v.right, v.bottom, v.clip), Outcome::ok);
          ASSERT_EQ(s.put_image(ox, oy, block.data(), op, &n), Outcome::ok);
          EXPECT_EQ(n, std::size_t(w * h));
          const int l = v.clip ? v.left : 0, t = v.clip ? v.top : 0;
          const int r = v.clip ? v.right : 639, b = v.clip ? v.bottom : 479;
          // The block's place and a margin around it.
          const int ax = v.left + ox, ay = v.top + oy;
          for (int y = std::max(ay - 3, 0); y <= std::min(ay + h + 2, 479); ++y)
            for (int x = std::max(ax - 9, 0); x <= std::min(ax + w + 8, 639); ++x) {
              const int bx = x - ax, by = y - ay;
              const bool covered = bx >= 0 && bx < w && by >= 0 && by < h && x >= l && x <= r &&
                                   y >= t && y <= b;
              const int dst = background(x);
              const int want = covered ? combine(op, source.pixel(bx, by), dst) : dst;
              ASSERT_EQ(s.pixel(x, y), want) << "op " << op << " at " << ox << "," << oy
                                             << " viewport " << v.left << " clip " << v.clip
                                             << ": pixel " << x << "," << y;
            }
          stripes(std::max(ax, 0), std::min(ax + w - 1, 639), std::max(ay, 0),
                  std::min(ay + h - 1, 479));
        }
      }
    }
  }
}

TEST(DrawImage, RefusedBlocksTouchNothing) {
  Screen s;
  std::size_t n = 0;
  std::vector<std::uint8_t> zero_width = {0, 0, 5, 0, 0xFF, 0xFF};
  std::vector<std::uint8_t> oversized = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(s.get_image(0, 0, 10, 10, nullptr, &n), Outcome::bad_argument);
  EXPECT_EQ(s.get_image(0, 0, 639, 479, oversized.data(), &n), Outcome::bad_argument);
  EXPECT_EQ(oversized, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s.put_image(0, 0, nullptr, 0, &n), Outcome::bad_argument);
  EXPECT_EQ(s.put_image(0, 0, zero_width.data(), 0, &n), Outcome::bad_argument);
  EXPECT_EQ(s.put_image(0, 0, oversized.data(), 0, &n), Outcome::bad_argument);
  std::vector<std::uint8_t> ok(Screen::image_bytes(0, 0, 3, 3), 0xFF);
  ok[0] = 4; ok[1] = 0; ok[2] = 4; ok[3] = 0;
  EXPECT_EQ(s.put_image(0, 0, ok.data(), 5, &n), Outcome::bad_argument);
  EXPECT_EQ(s.put_image(0, 0, ok.data(), -1, &n), Outcome::bad_argument);
  EXPECT_TRUE(lit(s).empty());
  EXPECT_EQ(s.put_image(-2, 478, ok.data(), 0, &n), Outcome::ok);  // clipped at two sides
  EXPECT_EQ(lit(s).size(), 4u);
}

// Clipping at each side: with clipping on nothing lands outside the viewport; with it off the
// same call reaches past it (still relative to the viewport's corner).
TEST(DrawViewport, EveryPrimitiveIsClippedAtEachSide) {
  const int L = 200, T = 150, R = 400, B = 300, W = R - L, H = B - T;
  struct Side { const char* name; int x, y; };  // a point just beyond the side, viewport-relative
  const Side sides[] = {{"left", -30, H / 2}, {"right", W + 30, H / 2},
                        {"top", W / 2, -30}, {"bottom", W / 2, H + 30}};
  const std::vector<std::pair<const char*, std::function<void(Screen&, int, int)>>> calls = {
      {"line", [](Screen& s, int x, int y) { s.line(x, y, 100, 75); }},
      {"thick dashed line", [](Screen& s, int x, int y) { s.set_line_style(3, 0, 3); s.line(x, y, 100, 75); }},
      {"circle", [](Screen& s, int x, int y) { s.circle(x, y, 40); }},
      {"bar", [](Screen& s, int x, int y) { s.bar(x - 40, y - 40, x + 40, y + 40); }},
      {"fillpoly", [](Screen& s, int x, int y) { const int p[] = {x, y, 100, 75, 100, 80}; s.fill_poly(p); }},
      {"pixel", [](Screen& s, int x, int y) { s.put_pixel(x, y, 9); s.put_pixel(x / 2 + 50, y / 2 + 37, 9); }},
      {"fillellipse", [](Screen& s, int x, int y) { s.fill_ellipse(x, y, 50, 50); }},
  };
  for (const auto& [name, draw] : calls) {
    for (const Side& side : sides) {
      for (const bool clip : {true, false}) {
        Screen s;
        ASSERT_EQ(s.set_viewport(L, T, R, B, clip), Outcome::ok);
        draw(s, side.x, side.y);
        bool inside = false, outside = false;
        for (const auto& [x, y] : lit(s)) {
          const bool in = x >= L && x <= R && y >= T && y <= B;
          inside |= in;
          outside |= !in;
        }
        EXPECT_TRUE(inside) << name << " at the " << side.name << " side drew nothing inside";
        EXPECT_EQ(outside, !clip) << name << " at the " << side.name << " side, clip " << clip;
      }
    }
  }
}

// An arc from a start past its end goes counter-clockwise through 0; angles are whole turns
// apart from their remainders.
TEST(DrawArcs, AnglesWrapAsTheLibraryTookThem) {
  struct Case { int from, to; std::vector<std::pair<int, int>> same_as; };
  const Case cases[] = {{310, 180, {{310, 360}, {0, 180}}},
                        {400, 450, {{40, 90}}},
                        {-90, 90, {{270, 450}}},
                        {-400, -300, {{320, 420}}},
                        {0, 360, {{0, 180}, {180, 360}}},
                        {720, 0, {{0, 360}}}};
  for (const Case& c : cases) {
    Screen a, b;
    a.arc(320, 240, c.from, c.to, 100);
    for (const auto& [f, t] : c.same_as) b.arc(320, 240, f, t, 100);
    EXPECT_EQ(lit(a), lit(b)) << c.from << " to " << c.to;
  }
  Screen s;
  s.arc(320, 240, 90, 90, 100);
  EXPECT_EQ(lit(s), (std::set<std::pair<int, int>>{{320, 140}})) << "a zero sweep is its point";
  EXPECT_EQ(s.arc_coords().xstart, 320);
  EXPECT_EQ(s.arc_coords().ystart, 140);
  s.arc(100, 100, 0, 90, 50);
  const auto& ac = s.arc_coords();
  EXPECT_EQ((std::vector<int>{ac.x, ac.y, ac.xstart, ac.ystart, ac.xend, ac.yend}),
            (std::vector<int>{100, 100, 150, 100, 100, 50}));
}

TEST(DrawLines, XorStyledAndThickLinesAndClosedFiguresUndoThemselves) {
  const std::vector<std::function<void(Screen&)>> draws = {
      [](Screen& s) { s.set_line_style(2, 0, 1); s.line(10, 10, 600, 300); },
      [](Screen& s) { s.set_line_style(4, 0xA5A5, 3); s.line(600, 10, 30, 470); },
      [](Screen& s) { s.rectangle(100, 100, 300, 200); },
      [](Screen& s) { const int p[] = {50, 50, 200, 80, 120, 300, 50, 50}; s.draw_poly(p); },
  };
  for (std::size_t i = 0; i < draws.size(); ++i) {
    Screen s;
    s.set_write_mode(1);
    s.set_color(6);
    draws[i](s);
    const auto once = lit(s);
    EXPECT_FALSE(once.empty()) << i;
    for (const auto& p : once) ASSERT_EQ(s.pixel(p.first, p.second), 6) << i << ": a pixel drawn twice";
    draws[i](s);
    EXPECT_TRUE(lit(s).empty()) << i;
  }
}

TEST(DrawLines, StylesFollowTheirSixteenBitMasks) {
  struct Case { int style; unsigned pattern; std::uint16_t mask; };
  const Case cases[] = {{0, 0, 0xFFFF}, {1, 0, 0xCCCC}, {2, 0, 0xFC78}, {3, 0, 0xF8F8},
                        {4, 0x8001, 0x8001}, {4, 0x1F0F3, 0xF0F3}};
  for (const Case& c : cases) {
    Screen s;
    ASSERT_EQ(s.set_line_style(c.style, c.pattern, 1), Outcome::ok);
    s.line(0, 5, 47, 5);
    for (int x = 0; x < 48; ++x)
      ASSERT_EQ(s.pixel(x, 5) != 0, ((c.mask >> (15 - x % 16)) & 1) != 0)
          << "style " << c.style << " pixel " << x;
  }
  Screen s;
  EXPECT_EQ(s.set_line_style(5, 0, 1), Outcome::bad_argument);
  EXPECT_EQ(s.set_line_style(0, 0, 2), Outcome::bad_argument);
  EXPECT_EQ(s.line_settings().style, 0);
  EXPECT_EQ(s.line_settings().thickness, 1);
}

TEST(DrawFills, PatternsAreAlignedToTheScreenAndEmptyIsTheBackground) {
  Screen s;
  s.set_fill_pattern(checker, 13);
  s.bar(3, 5, 20, 30);
  for (int y = 5; y <= 30; ++y)
    for (int x = 3; x <= 20; ++x)
      ASSERT_EQ(s.pixel(x, y), ((checker[std::size_t(y % 8)] >> (7 - x % 8)) & 1) ? 13 : 0);
  s.set_fill_style(0, 9);
  s.bar(0, 0, 639, 479);
  EXPECT_TRUE(lit(s).empty());
  EXPECT_EQ(s.set_fill_style(13, 1), Outcome::bad_argument);
  EXPECT_EQ(s.fill_pattern_id(), 0);
  EXPECT_EQ(s.fill_color(), 9);
}

// Every pattern over spans of every length from 1 to 90 starting at every place of its eight
// columns; and a change of the colour or the user's pattern alone is seen by the next fill.
TEST(DrawFills, EveryPatternFillsEverySpanByThePageRule) {
  const std::array<std::uint8_t, 8> user = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};
  const auto check = [](const Screen& s, int pattern, const std::array<std::uint8_t, 8>& rows,
                  int colour, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < Screen::width; ++x) {
        const bool bit = ((rows[std::size_t(y % 8)] >> (7 - x % 8)) & 1) != 0;
        ASSERT_EQ(s.pixel(x, y), bit ? colour : 0) << "pattern " << pattern << " at " << x << "," << y;
      }
  };
  for (int pattern = 0; pattern <= 12; ++pattern) {
    Screen s;
    s.set_fill_pattern(user, 3);
    ASSERT_EQ(s.set_fill_style(pattern, 14), Outcome::ok);
    // The rows of the pattern, pixel by pixel from bars of one pixel.
    std::array<std::uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r) {
      for (int b = 0; b < 8; ++b) {
        Screen one;
        one.set_fill_pattern(user, 3);
        one.set_fill_style(pattern, 14);
        one.bar(b, r, b, r);
        if (one.pixel(b, r) != 0) rows[std::size_t(r)] |= std::uint8_t(0x80 >> b);
      }
    }
    // Each span on a row of its own, below eight whole rows.
    for (int len = 1; len <= 58; ++len)
      for (int x0 = 0; x0 < 8; ++x0) {
        const int y = len * 8 + x0, left = x0 * 67 + x0;
        s.bar(left, y, left + len - 1, y);
      }
    s.bar(0, 0, 639, 7);
    check(s, pattern, rows, 14, 0, 7);
    for (int len = 1; len <= 58; ++len)
      for (int x0 = 0; x0 < 8; ++x0) {
        const int y = len * 8 + x0, left = x0 * 67 + x0;
        for (int x = 0; x < Screen::width; ++x) {
          const bool in = x >= left && x < left + len;
          const bool bit = ((rows[std::size_t(y % 8)] >> (7 - x % 8)) & 1) != 0;
          ASSERT_EQ(s.pixel(x, y), in && bit ? 14 : 0)
              << "pattern " << pattern << " span of " << len << " from " << left;
        }
      }
  }
  // The same pattern in another colour, and the user's pattern changed under the same style.
  Screen s;
  s.set_fill_style(7, 3);
  s.bar(0, 0, 639, 15);
  s.set_fill_style(7, 5);
  s.bar(0, 0, 639, 15);
  check(s, 7, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, 5, 0, 15);
  s.set_fill_pattern(user, 9);
  s.bar(0, 0, 639, 15);
  std::array<std::uint8_t, 8> other = user;
  other[0] = 0x3C;
  s.set_fill_pattern(other, 9);
  s.bar(0, 0, 639, 15);
  check(s, 12, other, 9, 0, 15);
}

TEST(DrawBars, PartlyOffTheScreenAreClipped) {
  Screen s;
  s.set_fill_style(1, 2);
  EXPECT_EQ(s.bar(-10, -10, 5, 5), 36u);
  EXPECT_EQ(s.bar(630, 470, 700, 500), 100u);
  EXPECT_EQ(s.bar(-32768, 200, 32767, 200), 640u);
  EXPECT_EQ(lit(s).size(), 36u + 100u + 640u);
  Screen t;
  t.line(0, 0, 640, 480);
  t.line(639, 0, 2000, 0);
  EXPECT_EQ(t.pixel(0, 0), 15);
  EXPECT_EQ(t.pixel(639, 0), 15);
  EXPECT_EQ(t.pixel(639, 479), 15) << "the diagonal's last on-screen pixel";
  EXPECT_EQ(lit(t).size(), 640u + 1u);
}

}  // namespace
