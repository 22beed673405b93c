// The text calls of conio.h: modes, attributes, the window and the cursor, writing, and blocks
// of cells; each a thin step onto the console and its text screen. Positions from 1 in the
// calls are cells from 0 in the model. In graphics mode the cursor calls act on the cursor over
// the graphics screen, and the calls that change whole cells on the text screen kept behind it.
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "surface/conio.h"
#include "surface/session/session.h"

using wirekit::surface::console;
using wirekit::surface::CursorShape;
using wirekit::surface::TextRect;
using wirekit::surface::TextScreen;

int _wscroll = 1;
int directvideo = 1;

namespace {

// The console, with its backend open: every call on the text screen opens it.
wirekit::surface::Console& opened() {
  auto& c = console();
  c.ensure_open();
  c.sync();
  return c;
}

TextScreen& text() { return console().text(); }

// The rectangle of a block call, from 1 on the whole screen, or nullopt when it does not lie
// on the screen with its corners in order.
std::optional<TextRect> screen_rect(int left, int top, int right, int bottom) {
  const TextRect r{left - 1, top - 1, right - 1, bottom - 1};
  if (!text().holds(r)) return std::nullopt;
  return r;
}

std::size_t block_bytes(const TextRect& r) {
  return std::size_t(r.width()) * std::size_t(r.height()) * 2;
}

}  // namespace

// ---- modes and attributes

void textmode(int newmode) {
  auto& c = opened();
  const int number = newmode == LASTMODE ? c.last_mode : newmode;
  const auto mode = wirekit::surface::find_text_mode(number);
  if (!mode) return;
  auto& s = wirekit::surface::session();
  // A mode set while graphics are shown leaves them, as the BIOS's did.
  if (!s.screen.shows_text()) {
    s.snapshot();
    s.screen.show_text(true);
  } else {
    c.snapshot_if_changed();
  }
  c.last_mode = text().mode().number;
  text().set_mode(*mode);
  c.sync();
  s.shown_changed();
}

void textcolor(int newcolor) {
  opened();
  text().set_attribute(static_cast<std::uint8_t>((text().attribute() & 0x70) | (newcolor & 0x8F)));
}

void textbackground(int newcolor) {
  opened();
  text().set_attribute(
      static_cast<std::uint8_t>((text().attribute() & 0x8F) | ((newcolor & 7) << 4)));
}

void textattr(int newattr) {
  opened();
  text().set_attribute(static_cast<std::uint8_t>(newattr));
}

void highvideo(void) {
  opened();
  text().set_attribute(static_cast<std::uint8_t>(text().attribute() | 0x08));
}

void lowvideo(void) {
  opened();
  text().set_attribute(static_cast<std::uint8_t>(text().attribute() & ~0x08));
}

void normvideo(void) {
  opened();
  text().set_attribute(TextScreen::normal_attribute);
}

void _setcursortype(int cur_t) {
  auto& c = opened();
  switch (cur_t) {
    case _NOCURSOR: text().set_cursor_shape(CursorShape::none); break;
    case _SOLIDCURSOR: text().set_cursor_shape(CursorShape::solid); break;
    case _NORMALCURSOR: text().set_cursor_shape(CursorShape::normal); break;
    default: return;
  }
  wirekit::surface::session().shown_changed();
  (void)c;
}

void gettextinfo(struct text_info* r) {
  if (r == nullptr) return;
  const TextScreen& t = text();
  const TextRect& w = t.window();
  auto byte = [](int v) { return static_cast<unsigned char>(v); };
  *r = {byte(w.left + 1), byte(w.top + 1), byte(w.right + 1), byte(w.bottom + 1),
        t.attribute(), TextScreen::normal_attribute, byte(t.mode().number), byte(t.rows()),
        byte(t.columns()), byte(wherex()), byte(wherey())};
}

// ---- the window and the cursor

void window(int left, int top, int right, int bottom) {
  auto& c = opened();
  if (!text().set_window({left - 1, top - 1, right - 1, bottom - 1})) return;
  if (!c.text_mode()) c.set_cursor(left - 1, top - 1);
  wirekit::surface::session().shown_changed();
}

void gotoxy(int x, int y) {
  auto& c = opened();
  const TextRect& w = text().window();
  if (x < 1 || y < 1 || x > w.width() || y > w.height()) return;
  c.set_cursor(w.left + x - 1, w.top + y - 1);
}

int wherex(void) { return console().cursor_x() - text().window().left + 1; }
int wherey(void) { return console().cursor_y() - text().window().top + 1; }

void clrscr(void) {
  auto& c = opened();
  if (!c.text_mode()) {  // the graphics stay (cleardevice clears them); the cursor goes home
    c.set_cursor(text().window().left, text().window().top);
    return;
  }
  c.snapshot_if_changed();
  text().clear_window();
  wirekit::surface::session().shown_changed();
}

// The cell calls below change nothing on the graphics screen.
void clreol(void) {
  auto& c = opened();
  if (!c.text_mode()) return;
  text().clear_to_end_of_line();
  wirekit::surface::session().shown_changed();
}

void delline(void) {
  auto& c = opened();
  if (!c.text_mode()) return;
  text().delete_line();
  wirekit::surface::session().shown_changed();
}

void insline(void) {
  auto& c = opened();
  if (!c.text_mode()) return;
  text().insert_line();
  wirekit::surface::session().shown_changed();
}

// ---- writing

int putch(int ch) {
  opened().put(static_cast<std::uint8_t>(ch), _wscroll != 0);
  return ch;
}

int cputs(const char* str) {
  if (str == nullptr) return 0;
  auto& c = opened();
  int last = 0;
  for (const char* p = str; *p != '\0'; ++p) {
    c.put(static_cast<std::uint8_t>(*p), _wscroll != 0);
    last = static_cast<unsigned char>(*p);
  }
  return last;
}

int cprintf(const char* format, ...) {
  if (format == nullptr) return EOF;
  std::va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return EOF;
  }
  std::vector<char> out(std::size_t(n) + 1);
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  auto& c = opened();
  for (int i = 0; i < n; ++i) c.put(static_cast<std::uint8_t>(out[std::size_t(i)]), _wscroll != 0);
  return n;
}

// ---- blocks

int wirekit_gettext(int left, int top, int right, int bottom, void* destin) {
  const auto r = screen_rect(left, top, right, bottom);
  if (!r || destin == nullptr) return 0;
  console().sync();
  return text().get_block(*r, {static_cast<std::uint8_t*>(destin), block_bytes(*r)}) ? 1 : 0;
}

int puttext(int left, int top, int right, int bottom, void* source) {
  const auto r = screen_rect(left, top, right, bottom);
  if (!r || source == nullptr) return 0;
  opened();
  if (!text().put_block(*r, {static_cast<const std::uint8_t*>(source), block_bytes(*r)})) return 0;
  wirekit::surface::session().shown_changed();
  return 1;
}

int movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
  const auto r = screen_rect(left, top, right, bottom);
  if (!r) return 0;
  opened();
  if (!text().move_block(*r, destleft - 1, desttop - 1)) return 0;
  wirekit::surface::session().shown_changed();
  return 1;
}
