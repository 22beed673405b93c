// The US keyboard's scan codes of the characters, and the BIOS key words made from them.
#include "surface/devices/scancodes.h"

#include <array>

#include "surface/devices/keys.h"

namespace wirekit::surface::scancode {
namespace {

// The key of each character 0 to 127. Letters are the same key in both cases and with Ctrl;
// shifted symbols share their digit's or punctuation's key.
constexpr std::array<unsigned char, 128> character_keys = [] {
  std::array<unsigned char, 128> k{};
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int starts[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      const int c = rows[r][i];
      k[std::size_t(c)] = k[std::size_t(c - 'a' + 'A')] = k[std::size_t(c - 'a' + 1)] =
          static_cast<unsigned char>(starts[r] + i);
    }
  const char* digits = "1234567890";
  const char* shifted = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i)
    k[std::size_t(digits[i])] = k[std::size_t(shifted[i])] = static_cast<unsigned char>(0x02 + i);
  struct Pair { char plain, shift; int key; };
  const Pair pairs[] = {{'-', '_', 0x0C}, {'=', '+', 0x0D}, {'[', '{', 0x1A}, {']', '}', 0x1B},
                        {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
                        {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35}};
  for (const Pair& p : pairs)
    k[std::size_t(p.plain)] = k[std::size_t(p.shift)] = static_cast<unsigned char>(p.key);
  k[' '] = space;
  // Control codes of their own keys first, then Ctrl with the key that makes the rest.
  k[0] = 0x03;  // Ctrl-@ is Ctrl-2
  k[keycode::backspace] = backspace;
  k[keycode::tab] = tab;
  k[keycode::enter] = enter;
  k[keycode::esc] = esc;
  k[28] = 0x2B;  // Ctrl-backslash
  k[29] = 0x1B;  // Ctrl-]
  k[30] = 0x07;  // Ctrl-^ is Ctrl-6
  k[31] = 0x0C;  // Ctrl-_ is Ctrl-minus
  k[127] = backspace;  // Ctrl-Backspace
  return k;
}();

}  // namespace

int of_character(int ascii) {
  if (ascii < 0 || ascii > 127) return 0;
  return character_keys[std::size_t(ascii)];
}

int of_extended(int console_scan) {
  if (console_scan == keycode::f11) return f11;
  if (console_scan == keycode::f12) return f12;
  if (console_scan == keycode::shift_tab) return tab;
  return console_scan & 0x7F;
}

unsigned bios_word(int first, int second) {
  if (first == 0) return (unsigned(second) & 0xFFu) << 8;
  return unsigned(of_character(first)) << 8 | (unsigned(first) & 0xFFu);
}

}  // namespace wirekit::surface::scancode
