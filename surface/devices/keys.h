// Key codes as the console keyboard gives them (plain keys are one code, extended keys such as
// arrows, Home and function keys are 0 followed by the scan code), and the queue keys wait in.
#pragma once

#include <deque>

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

namespace wirekit::surface {

// Keys brought in by a backend. Once input has ended (standard input closed, window closed),
// Esc is always waiting, so that every program can end.
class KeyQueue {
 public:
  void push(int key) { keys_.push_back(key); }
  void end() { ended_ = true; }
  bool waiting() const { return ended_ || !keys_.empty(); }
  bool ended() const { return ended_; }
  int take() {
    if (keys_.empty()) return keycode::esc;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<int> keys_;
  bool ended_ = false;
};

}  // namespace wirekit::surface
