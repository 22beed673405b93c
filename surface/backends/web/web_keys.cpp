// The browser's key names mapped to console codes, as the window maps SDL's keys.
#include "surface/backends/web/web_keys.h"

#include <array>
#include <utility>

#include "surface/devices/keys.h"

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

}  // namespace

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
