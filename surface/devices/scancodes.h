// The PC keyboard's scan codes (the make codes of the US layout, as the keyboard port gives them;
// a release is the make code | 0x80) and the BIOS key words of bioskey: the scan code in the
// high byte, the character in the low one (0 for extended keys).
#pragma once

namespace wirekit::surface::scancode {

constexpr int release_bit = 0x80;

constexpr int esc = 0x01;
constexpr int backspace = 0x0E;
constexpr int tab = 0x0F;
constexpr int enter = 0x1C;
constexpr int ctrl = 0x1D;
constexpr int left_shift = 0x2A;
constexpr int right_shift = 0x36;
constexpr int alt = 0x38;
constexpr int space = 0x39;
constexpr int caps_lock = 0x3A;
constexpr int num_lock = 0x45;
constexpr int scroll_lock = 0x46;
constexpr int insert = 0x52;
constexpr int f11 = 0x57;
constexpr int f12 = 0x58;

// The key that types `ascii` (0-127) on a US keyboard, shifted or with Ctrl as needed; 8, 9,
// 13 and 27 are Backspace, Tab, Enter and Esc, and the other control codes Ctrl and a letter
// or bracket. 0 for codes no key types (127, 28-31 but the brackets' own).
int of_character(int ascii);
// The key of an extended console key (the code after a 0): the same number, but for F11 and
// F12 (133 and 134 at the console, 0x57 and 0x58 on the port) and Shift-Tab (Tab's key).
int of_extended(int console_scan);

// The BIOS key word of a console key: one code, or 0 followed by `second`.
unsigned bios_word(int first, int second);

}  // namespace wirekit::surface::scancode
