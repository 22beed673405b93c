// The global text calls: thin steps onto the session's text settings and the screen model's
// text painter, with the current position and the viewport of the screen.
#include <cstdint>
#include <string_view>

#include "surface/graphics.h"
#include "surface/calls/graphics_calls.h"

using wirekit::surface::open_session;
using wirekit::surface::open_session_with;
using wirekit::surface::report;
using wirekit::surface::Session;
using wirekit::surface::text_height;
using wirekit::surface::text_width;

namespace {

std::string_view text_of(const char* text) { return text == nullptr ? std::string_view{} : text; }

void draw(Session& s, int x, int y, const char* text) {
  const auto clip = wirekit::surface::viewport_clip(s.screen);
  s.drew(s.text_painter.draw(s.screen, s.text_style, clip, x, y, text_of(text)));
}

}  // namespace

void outtext(const char* textstring) {
  auto* s = open_session();
  if (s == nullptr) return;
  const int x = s->screen.x(), y = s->screen.y();
  draw(*s, x, y, textstring);
  if (s->text_style.direction == HORIZ_DIR && s->text_style.horiz == LEFT_TEXT)
    s->screen.set_position(x + text_width(s->text_style, text_of(textstring)), y);
}

void outtextxy(int x, int y, const char* textstring) {
  if (auto* s = open_session())
    draw(*s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), textstring);
}

void settextstyle(int font, int direction, int charsize) {
  if (auto* s = open_session())
    report(*s, set_text_style(s->text_style, font, direction, charsize));
}

void settextjustify(int horiz, int vert) {
  if (auto* s = open_session()) report(*s, set_text_justify(s->text_style, horiz, vert));
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  if (auto* s = open_session())
    report(*s, set_user_char_size(s->text_style, multx, divx, multy, divy));
}

int textwidth(const char* textstring) {
  auto* s = open_session();
  return s ? text_width(s->text_style, text_of(textstring)) : 0;
}

int textheight(const char* /*textstring*/) {
  auto* s = open_session();
  return s ? text_height(s->text_style) : 0;
}

void gettextsettings(struct textsettingstype* texttypeinfo) {
  auto* s = open_session_with(texttypeinfo);
  if (s == nullptr) return;
  const auto& t = s->text_style;
  *texttypeinfo = {t.font, t.direction, t.charsize, t.horiz, t.vert};
}
