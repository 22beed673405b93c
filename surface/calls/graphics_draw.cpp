// The global drawing calls: pixels, the current position, lines, shapes, fills and images;
// each checks that the surface is open, draws on the session's screen, reports a refused
// argument through graphresult, and paces by the pixels it touched.
#include <array>
#include <cstdint>
#include <span>

#include "surface/graphics.h"
#include "surface/calls/graphics_calls.h"

using wirekit::surface::fill_cost;
using wirekit::surface::open_session;
using wirekit::surface::open_session_with;
using wirekit::surface::report;
using wirekit::surface::Screen;

namespace {

std::span<const int> point_pairs(int numpoints, const int* polypoints) {
  if (polypoints == nullptr || numpoints < 1) return {};
  return {polypoints, static_cast<std::size_t>(numpoints) * 2};
}

// Out of line, so that line() and putpixel() save no registers for them.
[[gnu::noinline]] void paced_line(int x0, int y0, int x1, int y1) {
  if (auto* s = open_session()) s->drew(s->screen.line(x0, y0, x1, y1));
}

[[gnu::noinline, gnu::cold]] unsigned closed_getpixel() {
  open_session();
  return 0;
}

[[gnu::noinline]] void paced_putpixel(int x, int y, int color) {
  if (auto* s = open_session()) {
    s->screen.put_pixel(x, y, color);
    s->drew(1);
  }
}

}  // namespace

// ---- pixels, the current position and lines

// Unpaced, a pixel is one test and the screen's inline store, as a line is.
void putpixel(int x, int y, int color) {
  if (Screen* screen = wirekit::surface::Session::unpaced_screen()) {
    screen->put_pixel(x, y, color);
    return;
  }
  paced_putpixel(x, y, color);
}

unsigned getpixel(int x, int y) {
  if (auto* s = wirekit::surface::Session::open_global()) return s->screen.get_pixel(x, y);
  return closed_getpixel();
}

void moveto(int x, int y) {
  if (auto* s = open_session()) s->screen.set_position(x, y);
}
void moverel(int dx, int dy) {
  if (auto* s = open_session()) s->screen.move_by(dx, dy);
}
int getx(void) {
  auto* s = open_session();
  return s ? s->screen.x() : 0;
}
int gety(void) {
  auto* s = open_session();
  return s ? s->screen.y() : 0;
}

// Unpaced (headless, or in a held frame), a line is one test and the screen's inline line.
void line(int x0, int y0, int x1, int y1) {
  if (Screen* screen = wirekit::surface::Session::unpaced_screen()) {
    screen->line(x0, y0, x1, y1);
    return;
  }
  paced_line(x0, y0, x1, y1);
}
void lineto(int x, int y) {
  if (auto* s = open_session()) s->drew(s->screen.line_to(x, y));
}
void linerel(int dx, int dy) {
  if (auto* s = open_session()) s->drew(s->screen.line_rel(dx, dy));
}

void setwritemode(int mode) {
  if (auto* s = open_session()) s->screen.set_write_mode(mode);
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  if (auto* s = open_session()) report(*s, s->screen.set_line_style(linestyle, upattern, thickness));
}

void getlinesettings(struct linesettingstype* lineinfo) {
  auto* s = open_session_with(lineinfo);
  if (s == nullptr) return;
  const auto& l = s->screen.line_settings();
  *lineinfo = {l.style, l.pattern, l.thickness};
}

// ---- shapes

void rectangle(int left, int top, int right, int bottom) {
  if (auto* s = open_session()) s->drew(s->screen.rectangle(left, top, right, bottom));
}

void drawpoly(int numpoints, const int* polypoints) {
  if (auto* s = open_session()) {
    if (polypoints == nullptr || numpoints < 0) s->result = grError;
    else s->drew(s->screen.draw_poly(point_pairs(numpoints, polypoints)));
  }
}

void circle(int x, int y, int radius) {
  if (auto* s = open_session()) s->drew(s->screen.circle(x, y, radius));
}
void arc(int x, int y, int stangle, int endangle, int radius) {
  if (auto* s = open_session()) s->drew(s->screen.arc(x, y, stangle, endangle, radius));
}
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  if (auto* s = open_session())
    s->drew(s->screen.ellipse(x, y, stangle, endangle, xradius, yradius));
}

void getarccoords(struct arccoordstype* arccoords) {
  auto* s = open_session_with(arccoords);
  if (s == nullptr) return;
  const auto& a = s->screen.arc_coords();
  *arccoords = {a.x, a.y, a.xstart, a.ystart, a.xend, a.yend};
}

void getaspectratio(int* xasp, int* yasp) {
  auto* s = open_session_with(xasp, yasp);
  if (s == nullptr) return;
  *xasp = s->screen.xasp();
  *yasp = s->screen.yasp();
}

void setaspectratio(int xasp, int yasp) {
  if (auto* s = open_session()) report(*s, s->screen.set_aspect(xasp, yasp));
}

// ---- fills

void setfillstyle(int pattern, int color) {
  if (auto* s = open_session()) report(*s, s->screen.set_fill_style(pattern, color));
}

void setfillpattern(const char* upattern, int color) {
  auto* s = open_session_with(upattern);
  if (s == nullptr) return;
  std::array<std::uint8_t, 8> rows{};
  for (std::size_t i = 0; i < 8; ++i) rows[i] = static_cast<std::uint8_t>(upattern[i]);
  s->screen.set_fill_pattern(rows, color);
}

void getfillsettings(struct fillsettingstype* fillinfo) {
  auto* s = open_session_with(fillinfo);
  if (s == nullptr) return;
  *fillinfo = {s->screen.fill_pattern_id(), s->screen.fill_color()};
}

void getfillpattern(char* pattern) {
  auto* s = open_session_with(pattern);
  if (s == nullptr) return;
  const auto& rows = s->screen.user_pattern();
  for (std::size_t i = 0; i < 8; ++i) pattern[i] = static_cast<char>(rows[i]);
}

void bar(int left, int top, int right, int bottom) {
  if (auto* s = open_session()) s->drew(fill_cost(s->screen.bar(left, top, right, bottom)));
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  if (auto* s = open_session())
    s->drew(s->screen.bar3d(left, top, right, bottom, depth, topflag != 0));
}

void fillpoly(int numpoints, const int* polypoints) {
  if (auto* s = open_session()) {
    if (polypoints == nullptr || numpoints < 0) s->result = grError;
    else s->drew(s->screen.fill_poly(point_pairs(numpoints, polypoints)));
  }
}

void fillellipse(int x, int y, int xradius, int yradius) {
  if (auto* s = open_session()) s->drew(s->screen.fill_ellipse(x, y, xradius, yradius));
}
void pieslice(int x, int y, int stangle, int endangle, int radius) {
  if (auto* s = open_session()) s->drew(s->screen.pie_slice(x, y, stangle, endangle, radius));
}
void sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  if (auto* s = open_session())
    s->drew(s->screen.sector(x, y, stangle, endangle, xradius, yradius));
}

void floodfill(int x, int y, int border) {
  auto* s = open_session();
  if (s == nullptr) return;
  std::size_t pixels = 0;
  report(*s, s->screen.flood_fill(x, y, border, &pixels));
  s->drew(fill_cost(pixels));
}

// ---- images

// The size limit of the era: a block of 64 KB - 1 or more cannot be had, and 0xFFFF says so.
unsigned imagesize(int left, int top, int right, int bottom) {
  const std::size_t n = Screen::image_bytes(left, top, right, bottom);
  return n > Screen::max_image_bytes ? 0xFFFFu : static_cast<unsigned>(n);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  auto* s = open_session();
  if (s == nullptr) return;
  std::size_t pixels = 0;
  report(*s, s->screen.get_image(left, top, right, bottom, bitmap, &pixels));
  s->drew(fill_cost(pixels));
}

void putimage(int left, int top, const void* bitmap, int op) {
  auto* s = open_session();
  if (s == nullptr) return;
  std::size_t pixels = 0;
  report(*s, s->screen.put_image(left, top, bitmap, op, &pixels));
  s->drew(fill_cost(pixels));
}
