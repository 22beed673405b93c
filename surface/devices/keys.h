// Key codes as the console keyboard gives them: plain keys are one code, extended keys (arrows,
// Home, function keys) are 0 followed by the key's scan code.
#pragma once

namespace wirekit::surface::keycode {

constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int esc = 27;

// Scan codes that follow a 0.
constexpr int shift_tab = 15;
constexpr int f1 = 59;  // F1 to F10 are 59 to 68
constexpr int home = 71;
constexpr int up = 72;
constexpr int page_up = 73;
constexpr int left = 75;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int page_down = 81;
constexpr int insert = 82;
constexpr int del = 83;
constexpr int f11 = 133;
constexpr int f12 = 134;

}  // namespace wirekit::surface::keycode
