// The text screen's position: clrscr, gotoxy, wherex and wherey.
#include <unistd.h>

#include <cstdio>

#include "surface/conio.h"
#include "surface/session/session.h"

namespace {

constexpr int columns = 80, rows = 25;

struct TextCursor {
  int x = 1, y = 1;
};

TextCursor& cursor() {
  static TextCursor c;
  return c;
}

// The terminal is ours to move about only without graphics: the terminal backend draws on it.
bool on_terminal() {
  return !wirekit::surface::session().is_open() && isatty(STDOUT_FILENO) == 1;
}

}  // namespace

void clrscr(void) {
  cursor() = TextCursor{};
  if (on_terminal()) std::fputs("\x1b[2J\x1b[H", stdout);
}

void gotoxy(int x, int y) {
  if (x < 1 || x > columns || y < 1 || y > rows) return;
  cursor() = TextCursor{x, y};
  if (on_terminal()) std::printf("\x1b[%d;%dH", y, x);
}

int wherex(void) { return cursor().x; }
int wherey(void) { return cursor().y; }
