// The console keyboard calls, with one key that ungetch can push back before the keyboard.
#include "surface/conio.h"

#include <cstdio>
#include <optional>

#include "surface/devices/keys.h"
#include "surface/session/session.h"

namespace {

std::optional<int> pushed_back;

// The next key, and whether it is the second code of an extended key (which is not echoed).
int take(bool* scan_code) {
  static bool after_zero = false;  // the key taken last was the 0 that starts an extended key
  int key = 0;
  if (pushed_back) {
    key = *pushed_back;
    pushed_back.reset();
  } else {
    key = wirekit::surface::session().getch();
  }
  *scan_code = after_zero;
  after_zero = key == 0 && !after_zero;
  return key;
}

}  // namespace

int kbhit() { return pushed_back || wirekit::surface::session().kbhit() ? 1 : 0; }

int getch() {
  bool scan_code = false;
  return take(&scan_code);
}

int getche(void) {
  bool scan_code = false;
  const int key = take(&scan_code);
  if (scan_code) return key;
  if (key >= 0x20 && key < 0x7F) std::putchar(key);
  else if (key == wirekit::surface::keycode::enter) std::putchar('\n');
  else return key;
  std::fflush(stdout);
  return key;
}

int ungetch(int ch) {
  if (ch == EOF || pushed_back) return EOF;
  pushed_back = static_cast<unsigned char>(ch);
  return *pushed_back;
}
