// The browser's key names mapped to console codes, as the window maps SDL's keys.
#include "surface/backends/web/web_keys.h"

#include <array>
#include <utility>

#include "surface/devices/keys.h"
#include "surface/devices/scancodes.h"

namespace wirekit::surface {
namespace {

struct Named {
  std::string_view key;
  int code;
  bool extended;  // sent as 0 followed by the scan code
};

constexpr std::array named_keys = {
    Named{"Escape", keycode::esc, false},       Named{"Esc", keycode::esc, false},
    Named{"Enter", keycode::enter, false},      Named{"Backspace", keycode::backspace, false},
    Named{"Tab", keycode::tab, false},          Named{"ArrowUp", keycode::up, true},
    Named{"ArrowDown", keycode::down, true},    Named{"ArrowLeft", keycode::left, true},
    Named{"ArrowRight", keycode::right, true},  Named{"Home", keycode::home, true},
    Named{"End", keycode::end, true},           Named{"PageUp", keycode::page_up, true},
    Named{"PageDown", keycode::page_down, true}, Named{"Insert", keycode::insert, true},
    Named{"Delete", keycode::del, true},
};

// "F1" to "F10"; 0 for anything else.
int function_key(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

struct Place {
  std::string_view code;
  int scan;
};

constexpr std::array places = {
    Place{"Escape", 0x01},       Place{"Minus", 0x0C},        Place{"Equal", 0x0D},
    Place{"Backspace", 0x0E},    Place{"Tab", 0x0F},          Place{"BracketLeft", 0x1A},
    Place{"BracketRight", 0x1B}, Place{"Enter", 0x1C},        Place{"NumpadEnter", 0x1C},
    Place{"ControlLeft", 0x1D},  Place{"ControlRight", 0x1D}, Place{"Semicolon", 0x27},
    Place{"Quote", 0x28},        Place{"Backquote", 0x29},    Place{"ShiftLeft", 0x2A},
    Place{"Backslash", 0x2B},    Place{"Comma", 0x33},        Place{"Period", 0x34},
    Place{"Slash", 0x35},        Place{"NumpadDivide", 0x35}, Place{"ShiftRight", 0x36},
    Place{"NumpadMultiply", 0x37}, Place{"AltLeft", 0x38},    Place{"AltRight", 0x38},
    Place{"Space", 0x39},        Place{"CapsLock", 0x3A},     Place{"NumLock", 0x45},
    Place{"ScrollLock", 0x46},   Place{"Home", 0x47},         Place{"Numpad7", 0x47},
    Place{"ArrowUp", 0x48},      Place{"Numpad8", 0x48},      Place{"PageUp", 0x49},
    Place{"Numpad9", 0x49},      Place{"NumpadSubtract", 0x4A}, Place{"ArrowLeft", 0x4B},
    Place{"Numpad4", 0x4B},      Place{"Numpad5", 0x4C},      Place{"ArrowRight", 0x4D},
    Place{"Numpad6", 0x4D},      Place{"NumpadAdd", 0x4E},    Place{"End", 0x4F},
    Place{"Numpad1", 0x4F},      Place{"ArrowDown", 0x50},    Place{"Numpad2", 0x50},
    Place{"PageDown", 0x51},     Place{"Numpad3", 0x51},      Place{"Insert", 0x52},
    Place{"Numpad0", 0x52},      Place{"Delete", 0x53},       Place{"NumpadDecimal", 0x53},
    Place{"IntlBackslash", 0x56}, Place{"F11", 0x57},         Place{"F12", 0x58},
};

}  // namespace

int web_scan_code(std::string_view code) {
  // Letters and digits by their place on the US keyboard.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return scancode::of_character(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return scancode::of_character(code[5]);
  if (const int f = function_key(code); f != 0) return 0x3B + f - 1;
  for (const Place& p : places)
    if (p.code == code) return p.scan;
  return 0;
}

std::vector<int> web_console_codes(std::string_view key, bool ctrl) {
  for (const Named& n : named_keys) {
    if (n.key != key) continue;
    if (n.extended) return {0, n.code};
    return {n.code};
  }
  if (const int f = function_key(key); f != 0) return {0, keycode::f1 + f - 1};
  if (key.size() != 1) return {};  // a name such as "Shift", or a character beyond ASCII
  const auto c = static_cast<unsigned char>(key[0]);
  if (ctrl) {
    if (c >= 'a' && c <= 'z') return {c - 'a' + 1};
    if (c >= 'A' && c <= 'Z') return {c - 'A' + 1};
    return {};
  }
  if (c < 0x20 || c >= 0x7f) return {};
  return {c};
}

}  // namespace wirekit::surface
