// The host terminal's cursor for programs without graphics.
#include "surface/session/host_text.h"

#include <unistd.h>

#include <cstdio>

#include "surface/session/session.h"

namespace wirekit::surface {

namespace {

// The terminal is ours to move about only without graphics: the terminal backend draws on it.
bool on_terminal() { return !session().is_open() && isatty(STDOUT_FILENO) == 1; }

}  // namespace

void clear_host_terminal() {
  if (on_terminal()) std::fputs("\x1b[2J\x1b[H", stdout);
}

void move_host_cursor(int x, int y) {
  if (on_terminal()) std::printf("\x1b[%d;%dH", y, x);
}

void end_host_line() {
  if (!on_terminal()) return;
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace wirekit::surface
