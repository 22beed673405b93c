// The global graphics calls for opening and closing, error codes, clearing, the viewport and
// the palette; each a thin step onto the session's screen. Drawing is in graphics_draw.cpp.
#include "surface/graphics.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "surface/calls/graphics_calls.h"
#include "surface/model/modes.h"
#include "surface/devices/mouse.h"

using wirekit::surface::fill_cost;
using wirekit::surface::open_session;
using wirekit::surface::open_session_with;
using wirekit::surface::report;
using wirekit::surface::Screen;
using wirekit::surface::session;

namespace {

// The graphresult code of the session's attempt to open a backend.
int open_result(wirekit::surface::OpenedBackend::Outcome outcome) {
  using Outcome = wirekit::surface::OpenedBackend::Outcome;
  switch (outcome) {
    case Outcome::opened: return grOk;
    case Outcome::cannot_open: return grSurfaceUnavailable;
    case Outcome::unknown_name: return grUnknownSurface;
    case Outcome::none_available: break;
  }
  return grNotDetected;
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
  if (*graphdriver == DETECT) detectgraph(graphdriver, graphmode);
  const auto mode = wirekit::surface::find_mode(*graphdriver, *graphmode);
  if (!wirekit::surface::mode_range(*graphdriver)) {
    s.result = grInvalidDriver;
  } else if (!mode) {
    s.result = grInvalidMode;
  } else if ((s.result = open_result(s.open())) == grOk) {
    s.graph_mode = *mode;
    s.screen.set_mode(mode->layout, mode->xasp, mode->yasp);
    wirekit::surface::mouse_driver().set_screen(mode->layout.width, mode->layout.height);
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
    case grNotDetected: {
      const auto& detail = session().detail;
      return detail.empty() ? "No display found: no window or terminal can show the picture; "
                              "set WIREKIT_SURFACE=headless to run without a display"
                            : detail.c_str();
    }
    case grFileNotFound: return "Graphics file not found";
    case grInvalidDriver: return "Invalid graphics driver: use 0 (detect), 3 (EGA) or 9 (VGA)";
    case grNoLoadMem: return "Not enough memory to load the driver";
    case grNoScanMem: return "Out of memory in a scan fill";
    case grNoFloodMem: return "Out of memory in floodfill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load the font";
    case grInvalidMode:
      return "Invalid graphics mode: EGA offers modes 0-1 (640x200, 640x350), VGA modes 0-2 "
             "(640x200, 640x350, 640x480)";
    case grError: return "Graphics error: an argument was refused and nothing changed";
    case grIOerror: return "Graphics input/output error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version number";
    case grUnknownSurface: {
      static const std::string unknown =
          "Unknown surface in WIREKIT_SURFACE: use " + wirekit::surface::backend_names();
      return unknown.c_str();
    }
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
    s->text_style = {};
    s->drew(0);
  }
}

int getmaxx(void) { return session().screen.page_width() - 1; }
int getmaxy(void) { return session().screen.page_height() - 1; }

// ---- clearing and the viewport

void cleardevice(void) {
  auto* s = open_session();
  if (s == nullptr) return;
  s->snapshot_before_clear();
  s->screen.clear();
  s->drew(fill_cost(std::size_t(s->screen.page_width()) * std::size_t(s->screen.page_height())));
}

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (auto* s = open_session()) report(*s, s->screen.set_viewport(left, top, right, bottom, clip != 0));
}

void getviewsettings(struct viewporttype* viewport) {
  auto* s = open_session_with(viewport);
  if (s == nullptr) return;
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
  auto* s = open_session_with(palette);
  if (s == nullptr) return;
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
  auto* s = open_session_with(palette);
  if (s == nullptr) return;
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
