// The text screen's position: clrscr, gotoxy, wherex and wherey.
#include "surface/conio.h"
#include "surface/session/host_text.h"

namespace {

constexpr int columns = 80, rows = 25;

struct TextCursor {
  int x = 1, y = 1;
};

TextCursor& cursor() {
  static TextCursor c;
  return c;
}

}  // namespace

void clrscr(void) {
  cursor() = TextCursor{};
  wirekit::surface::clear_host_terminal();
}

void gotoxy(int x, int y) {
  if (x < 1 || x > columns || y < 1 || y > rows) return;
  cursor() = TextCursor{x, y};
  wirekit::surface::move_host_cursor(x, y);
}

int wherex(void) { return cursor().x; }
int wherey(void) { return cursor().y; }
