// The global graphics calls, each a thin step onto the session's screen.
#include "surface/graphics.h"

#include "surface/session.h"

using wirekit::surface::session;

namespace {

// Cost of a fill in the pacer's pixels: the planar VGA writes eight pixels per byte.
constexpr std::size_t fill_cost(std::size_t pixels) { return pixels / 8; }

}  // namespace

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

int graphresult() {
  auto& s = session();
  const int code = s.result;
  s.result = grOk;
  return code;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk:
      return "No error";
    case grNoDisplay:
      return "No display found: no window can be opened and standard output is not a "
             "terminal; set WIREKIT_SURFACE=headless to run without a display";
    case grInvalidDriver:
      return "Invalid graphics driver: use 0 (detect) or 9 (VGA)";
    case grInvalidMode:
      return "Invalid graphics mode: the VGA driver offers mode 2 (640x480, 16 colours)";
    case grUnknownSurface:
      return "Unknown surface in WIREKIT_SURFACE: use window, terminal or headless";
    case grSurfaceUnavailable: {
      const auto& detail = session().detail;
      return detail.empty() ? "The surface asked for in WIREKIT_SURFACE cannot open here"
                            : detail.c_str();
    }
    default:
      return "Unknown graphics error";
  }
}

void closegraph() { session().close(); }

void cleardevice() {
  auto& s = session();
  if (!s.is_open()) return;
  s.snapshot();
  s.screen.clear();
  s.drew(fill_cost(wirekit::surface::Screen::width * wirekit::surface::Screen::height));
}

void setwritemode(int mode) { session().screen.set_write_mode(mode); }
void setcolor(int color) { session().screen.set_color(color); }

void line(int x0, int y0, int x1, int y1) {
  auto& s = session();
  if (s.is_open()) s.drew(s.screen.line(x0, y0, x1, y1));
}

void putpixel(int x, int y, int color) {
  auto& s = session();
  if (!s.is_open()) return;
  s.screen.put_pixel(x, y, color);
  s.drew(1);
}

int getmaxx() { return wirekit::surface::Screen::width - 1; }
int getmaxy() { return wirekit::surface::Screen::height - 1; }

void getpalette(palettetype* palette) {
  if (palette == nullptr) return;
  const auto& screen = session().screen;
  palette->size = 16;
  for (int i = 0; i < 16; ++i)
    palette->colors[i] = static_cast<signed char>(screen.palette_register(i));
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  auto& s = session();
  if (!s.is_open()) return;
  s.screen.set_rgb(colornum, red, green, blue);
  s.drew(0);
}

void setfillstyle(int pattern, int color) { session().screen.set_fill_style(pattern, color); }

void bar(int left, int top, int right, int bottom) {
  auto& s = session();
  if (s.is_open()) s.drew(fill_cost(s.screen.bar(left, top, right, bottom)));
}
