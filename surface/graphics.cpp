// The global graphics calls, each a thin step onto the session's screen: it checks that the
// surface is open, draws, reports a refused argument through graphresult, and paces.
#include "surface/graphics.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "surface/session.h"

using wirekit::surface::Outcome;
using wirekit::surface::Screen;
using wirekit::surface::Session;
using wirekit::surface::session;

namespace {

// Cost of a fill in the pacer's pixels: the planar VGA writes eight pixels per byte.
constexpr std::size_t fill_cost(std::size_t pixels) { return pixels / 8; }

// The session when the surface is open; otherwise grNoInitGraph is set and there is none.
Session* open_session() {
  auto& s = session();
  if (s.is_open()) return &s;
  s.result = grNoInitGraph;
  return nullptr;
}

void report(Session& s, Outcome o) {
  if (o == Outcome::bad_argument) s.result = grError;
  if (o == Outcome::no_memory) s.result = grNoFloodMem;
}

// Programs of the era fill areas by recursing once per pixel through getpixel and putpixel;
// a screen-sized area recurses some 300,000 calls deep, far past the usual 8 MB stack. The
// main thread's stack can only grow to the limit the process started with, so before main
// runs a program whose soft limit is lower than wanted raises it (never past the hard limit)
// and starts itself again, with the same arguments, environment and open files. Nothing of
// the program has run yet, so nothing is repeated.
constexpr rlim_t wanted_stack = rlim_t{512} << 20;

std::vector<std::string> own_arguments() {
  std::vector<std::string> args;
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  if (f == nullptr) return args;
  std::string arg;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c != 0) {
      arg.push_back(static_cast<char>(c));
    } else {
      args.push_back(arg);
      arg.clear();
    }
  }
  std::fclose(f);
  return args;
}

__attribute__((constructor)) void start_with_a_deep_stack() {
  rlimit lim{};
  if (getrlimit(RLIMIT_STACK, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY ||
      lim.rlim_cur >= wanted_stack)
    return;
  const rlim_t target = lim.rlim_max == RLIM_INFINITY ? wanted_stack
                                                      : std::min(wanted_stack, lim.rlim_max);
  if (target <= lim.rlim_cur) return;
  std::vector<std::string> args = own_arguments();
  if (args.empty()) return;
  lim.rlim_cur = target;
  if (setrlimit(RLIMIT_STACK, &lim) != 0) return;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  // Not started again: go on with the stack there is (the raised limit stays for children).
}

std::span<const int> point_pairs(int numpoints, const int* polypoints) {
  if (polypoints == nullptr || numpoints < 1) return {};
  return {polypoints, static_cast<std::size_t>(numpoints) * 2};
}

palettetype default_palette() {
  palettetype p{16, {}};
  for (std::size_t i = 0; i < 16; ++i)
    p.colors[i] = static_cast<signed char>(Screen::default_registers[i]);
  return p;
}

}  // namespace

// ---- opening and closing

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
  auto& s = session();
  if (graphdriver == nullptr || graphmode == nullptr) {
    s.result = grInvalidDriver;
    return;
  }
  if (*graphdriver == DETECT) {
    *graphdriver = VGA;
    *graphmode = VGAHI;
  }
  if (*graphdriver != VGA) {
    s.result = grInvalidDriver;
  } else if (*graphmode != VGAHI) {
    s.result = grInvalidMode;
  } else {
    s.result = s.open();
  }
}

int graphresult(void) {
  auto& s = session();
  const int code = s.result;
  s.result = grOk;
  return code;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized: call initgraph first";
    case grNotDetected:
      return "No display found: no window can be opened and standard output is not a "
             "terminal; set WIREKIT_SURFACE=headless to run without a display";
    case grFileNotFound: return "Graphics file not found";
    case grInvalidDriver: return "Invalid graphics driver: use 0 (detect) or 9 (VGA)";
    case grNoLoadMem: return "Not enough memory to load the driver";
    case grNoScanMem: return "Out of memory in a scan fill";
    case grNoFloodMem: return "Out of memory in floodfill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load the font";
    case grInvalidMode:
      return "Invalid graphics mode: the VGA driver offers mode 2 (640x480, 16 colours)";
    case grError: return "Graphics error: an argument was refused and nothing changed";
    case grIOerror: return "Graphics input/output error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version number";
    case grUnknownSurface:
      return "Unknown surface in WIREKIT_SURFACE: use window, terminal or headless";
    case grSurfaceUnavailable: {
      const auto& detail = session().detail;
      return detail.empty() ? "The surface asked for in WIREKIT_SURFACE cannot open here"
                            : detail.c_str();
    }
    default: return "Unknown graphics error";
  }
}

void closegraph(void) { session().close(); }

void graphdefaults(void) {
  if (auto* s = open_session()) {
    s->screen.defaults();
    s->drew(0);
  }
}

int getmaxx(void) { return session().screen.page_width() - 1; }
int getmaxy(void) { return session().screen.page_height() - 1; }

// ---- clearing and the viewport

void cleardevice(void) {
  auto* s = open_session();
  if (s == nullptr) return;
  s->snapshot();
  s->screen.clear();
  s->drew(fill_cost(std::size_t(s->screen.page_width()) * std::size_t(s->screen.page_height())));
}

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (auto* s = open_session()) report(*s, s->screen.set_viewport(left, top, right, bottom, clip != 0));
}

void getviewsettings(struct viewporttype* viewport) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (viewport == nullptr) {
    s->result = grError;
    return;
  }
  const auto& v = s->screen.viewport();
  *viewport = {v.left, v.top, v.right, v.bottom, v.clip ? 1 : 0};
}

void clearviewport(void) {
  if (auto* s = open_session()) s->drew(fill_cost(s->screen.clear_viewport()));
}

// ---- colours and the palette

void setcolor(int color) {
  if (auto* s = open_session()) s->screen.set_color(color);
}
int getcolor(void) {
  auto* s = open_session();
  return s ? s->screen.color() : 0;
}
int getmaxcolor(void) { return 15; }

void setbkcolor(int color) {
  if (auto* s = open_session()) {
    s->screen.set_background(color);
    s->drew(0);
  }
}
int getbkcolor(void) {
  auto* s = open_session();
  return s ? s->screen.background() : 0;
}

void setpalette(int colornum, int color) {
  if (auto* s = open_session()) {
    report(*s, s->screen.set_palette_register(colornum, color));
    s->drew(0);
  }
}

// Entries of -1 are left as they are; any other value outside 0-63 refuses the whole call.
void setallpalette(const struct palettetype* palette) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (palette == nullptr) {
    s->result = grError;
    return;
  }
  const int n = std::min<int>(palette->size, 16);
  for (int i = 0; i < n; ++i) {
    if (palette->colors[i] < -1 || palette->colors[i] > 63) {
      s->result = grError;
      return;
    }
  }
  for (int i = 0; i < n; ++i)
    if (palette->colors[i] != -1) s->screen.set_palette_register(i, palette->colors[i]);
  s->drew(0);
}

void getpalette(struct palettetype* palette) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (palette == nullptr) {
    s->result = grError;
    return;
  }
  palette->size = 16;
  for (int i = 0; i < 16; ++i)
    palette->colors[i] = static_cast<signed char>(s->screen.palette_register(i));
}

struct palettetype* getdefaultpalette(void) {
  // Handed out writable, as the library did; every call restores it.
  static palettetype palette;
  palette = default_palette();
  return &palette;
}

int getpalettesize(void) { return 16; }

void setrgbpalette(int colornum, int red, int green, int blue) {
  if (auto* s = open_session()) {
    s->screen.set_rgb(colornum, red, green, blue);
    s->drew(0);
  }
}

// ---- pixels, the current position and lines

void putpixel(int x, int y, int color) {
  if (auto* s = open_session()) {
    s->screen.put_pixel(x, y, color);
    s->drew(1);
  }
}

unsigned getpixel(int x, int y) {
  auto* s = open_session();
  return s ? s->screen.get_pixel(x, y) : 0;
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

void line(int x0, int y0, int x1, int y1) {
  if (auto* s = open_session()) s->drew(s->screen.line(x0, y0, x1, y1));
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
  auto* s = open_session();
  if (s == nullptr) return;
  if (lineinfo == nullptr) {
    s->result = grError;
    return;
  }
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
  auto* s = open_session();
  if (s == nullptr) return;
  if (arccoords == nullptr) {
    s->result = grError;
    return;
  }
  const auto& a = s->screen.arc_coords();
  *arccoords = {a.x, a.y, a.xstart, a.ystart, a.xend, a.yend};
}

void getaspectratio(int* xasp, int* yasp) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (xasp == nullptr || yasp == nullptr) {
    s->result = grError;
    return;
  }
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
  auto* s = open_session();
  if (s == nullptr) return;
  if (upattern == nullptr) {
    s->result = grError;
    return;
  }
  std::array<std::uint8_t, 8> rows{};
  for (std::size_t i = 0; i < 8; ++i) rows[i] = static_cast<std::uint8_t>(upattern[i]);
  s->screen.set_fill_pattern(rows, color);
}

void getfillsettings(struct fillsettingstype* fillinfo) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (fillinfo == nullptr) {
    s->result = grError;
    return;
  }
  *fillinfo = {s->screen.fill_pattern_id(), s->screen.fill_color()};
}

void getfillpattern(char* pattern) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (pattern == nullptr) {
    s->result = grError;
    return;
  }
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
