// The console keyboard calls: thin steps onto the console, which keeps a key pushed back; and
// the line input of cgets and cscanf.
#include "surface/conio.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "surface/devices/keys.h"
#include "surface/session/session.h"

using wirekit::surface::console;
namespace keycode = wirekit::surface::keycode;

namespace {

// A line typed with echo, at most `limit` characters: Backspace takes one back, Enter (or Esc,
// which is all a used-up key script gives) ends it; extended keys are passed over.
std::string read_line(std::size_t limit) {
  auto& c = console();
  std::string line;
  for (;;) {
    const int key = c.read_key();
    if (key == 0) {
      c.read_key();  // the scan code
    } else if (key == keycode::enter || key == keycode::esc) {
      return line;
    } else if (key == keycode::backspace) {
      if (line.empty()) continue;
      line.pop_back();
      for (const char b : {'\b', ' ', '\b'}) c.put(static_cast<std::uint8_t>(b));
    } else if (key >= 0x20 && line.size() < limit) {
      line += static_cast<char>(key);
      c.put(static_cast<std::uint8_t>(key));
    }
  }
}

}  // namespace

int kbhit() { return console().key_waiting() ? 1 : 0; }

int getch() { return console().read_key(); }

int getche(void) {
  const int key = console().read_key();
  console().echo(key);
  return key;
}

int ungetch(int ch) {
  if (ch == EOF || !console().push_back(static_cast<std::uint8_t>(ch))) return EOF;
  return static_cast<unsigned char>(ch);
}

char* cgets(char* str) {
  if (str == nullptr) return nullptr;
  const std::string line = read_line(static_cast<unsigned char>(str[0]));
  str[1] = static_cast<char>(line.size());
  line.copy(str + 2, line.size());
  str[2 + line.size()] = '\0';
  return str + 2;
}

int cscanf(const char* format, ...) {
  if (format == nullptr) return EOF;
  const std::string line = read_line(127);
  std::va_list args;
  va_start(args, format);
  const int n = std::vsscanf(line.c_str(), format, args);
  va_end(args);
  return n;
}
