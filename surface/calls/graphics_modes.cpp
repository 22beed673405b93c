// The global calls for modes and pages, and the registering of linked-in drivers and fonts.
#include <chrono>
#include <cstring>

#include "surface/graphics.h"
#include "surface/calls/graphics_calls.h"
#include "surface/model/modes.h"
#include "surface/devices/mouse.h"

using wirekit::surface::fill_cost;
using wirekit::surface::open_session;
using wirekit::surface::report;
using wirekit::surface::session;

namespace {

// Texts handed out writable, as the library's were; every call writes them afresh.
char* text_copy(char (&buffer)[32], const char* text) {
  std::strncpy(buffer, text, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

// The mode the surface was last opened or set in (the detected one before that).
const wirekit::surface::GraphMode& current_mode() { return session().graph_mode; }

}  // namespace

// ---- modes

void detectgraph(int* graphdriver, int* graphmode) {
  const auto best = wirekit::surface::detected_mode();
  if (graphdriver != nullptr) *graphdriver = best.driver;
  if (graphmode != nullptr) *graphmode = best.mode;
}

int getgraphmode(void) {
  auto* s = open_session();
  return s ? current_mode().mode : -1;
}

void setgraphmode(int mode) {
  auto* s = open_session();
  if (s == nullptr) return;
  const auto m = wirekit::surface::find_mode(current_mode().driver, mode);
  if (!m) {
    s->result = grInvalidMode;
    return;
  }
  // A clear of the screen, so the picture shown so far is recorded first (the text screen's
  // only if it changed since its last frame).
  if (s->screen.shows_text()) {
    s->console.snapshot_if_changed();
  } else {
    s->snapshot();
  }
  s->graph_mode = *m;
  s->screen.show_text(false);
  s->screen.set_mode(m->layout, m->xasp, m->yasp);
  s->console.graphics_started();
  s->text_style = {};
  wirekit::surface::mouse_driver().set_screen(m->layout.width, m->layout.height);
  s->drew(fill_cost(std::size_t(s->screen.page_width()) * std::size_t(s->screen.page_height())));
}

int getmaxmode(void) {
  const auto range = wirekit::surface::mode_range(current_mode().driver);
  return range ? range->second : 0;
}

void getmoderange(int graphdriver, int* lomode, int* himode) {
  if (graphdriver == CURRENT_DRIVER) graphdriver = current_mode().driver;
  const auto range = wirekit::surface::mode_range(graphdriver);
  if (lomode != nullptr) *lomode = range ? range->first : -1;
  if (himode != nullptr) *himode = range ? range->second : -1;
}

char* getmodename(int mode_number) {
  static char name[32];
  const auto m = wirekit::surface::find_mode(current_mode().driver, mode_number);
  return text_copy(name, m ? m->name : "Invalid mode");
}

// One driver file served both adapters.
char* getdrivername(void) {
  static char name[32];
  return text_copy(name, "EGAVGA");
}

// The text screen, as it was kept, until setgraphmode; drawing meanwhile goes to the pages.
void restorecrtmode(void) {
  auto* s = open_session();
  if (s == nullptr) return;
  if (s->screen.shows_text()) return;
  s->snapshot();
  s->screen.show_text(true);
  s->console.blink_start = std::chrono::steady_clock::now();
  s->drew(0);
}

// ---- pages

void setactivepage(int page) {
  if (auto* s = open_session()) report(*s, s->screen.set_active_page(page));
}

void setvisualpage(int page) {
  if (auto* s = open_session()) {
    report(*s, s->screen.set_visual_page(page));
    s->drew(0);
  }
}

// ---- linked-in drivers and fonts

// The symbols programs link in: ours stand for drivers and fonts that are built in.
void EGAVGA_driver(void) {}
void CGA_driver(void) {}
void Herc_driver(void) {}
void triplex_font(void) {}
void small_font(void) {}
void sansserif_font(void) {}
void gothic_font(void) {}
int EGAVGA_driver_far[1];
int CGA_driver_far[1];
int Herc_driver_far[1];
int triplex_font_far[1];
int small_font_far[1];
int sansserif_font_far[1];
int gothic_font_far[1];

namespace {

struct Linked {
  void (*near_form)(void);
  const int* far_form;
  int number;
};

const Linked drivers[] = {
    {EGAVGA_driver, EGAVGA_driver_far, VGA},
    {CGA_driver, CGA_driver_far, CGA},
    {Herc_driver, Herc_driver_far, HERCMONO},
};
// The numbers of the stroked fonts: triplex 1, small 2, sans-serif 3, gothic 4.
const Linked fonts[] = {
    {triplex_font, triplex_font_far, 1},
    {small_font, small_font_far, 2},
    {sansserif_font, sansserif_font_far, 3},
    {gothic_font, gothic_font_far, 4},
};

template <std::size_t N>
int registered(const Linked (&table)[N], void (*near_form)(void), const void* far_form,
               int refusal) {
  for (const Linked& l : table)
    if ((near_form != nullptr && l.near_form == near_form) ||
        (far_form != nullptr && l.far_form == far_form))
      return l.number;
  session().result = refusal;
  return refusal;
}

}  // namespace

int registerbgidriver(void (*driver)(void)) {
  return registered(drivers, driver, nullptr, grInvalidDriver);
}
int registerbgifont(void (*font)(void)) { return registered(fonts, font, nullptr, grInvalidFont); }
int registerfarbgidriver(void* driver) {
  return registered(drivers, nullptr, driver, grInvalidDriver);
}
int registerfarbgifont(void* font) { return registered(fonts, nullptr, font, grInvalidFont); }
