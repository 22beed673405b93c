// Key codes as the console keyboard gives them (plain keys are one code, extended keys such as
// arrows, Home and function keys are 0 followed by the scan code), and the queue keys wait in.
#pragma once

#include <cstddef>
#include <deque>

#include "surface/devices/scancodes.h"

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

// Keys brought in by a backend: the console codes the program's getch takes, and the make
// and break codes the keyboard port gives for the same keys. Once input has ended (standard
// input closed, window closed), Esc is always waiting, so that every program can end.
class KeyQueue {
 public:
  // At most this many make and break codes wait; past it the oldest are dropped, as a full
  // keyboard buffer dropped keys.
  static constexpr std::size_t max_scans = 64;

  void push(int key) { keys_.push_back(key); }
  // A keyboard that reports presses and releases gives them here, beside the codes it pushes.
  void press(int scan) { push_scan(scan & 0x7F); }
  void release(int scan) { push_scan((scan & 0x7F) | scancode::release_bit); }
  // A key known only by what it typed (a terminal, a pipe): its console code, and its key
  // pressed and released at once.
  void typed(int key) {
    push(key);
    tap(scancode::of_character(key));
  }
  // An extended key: 0 and its console scan code.
  void typed_extended(int console_scan) {
    push(0);
    push(console_scan);
    tap(scancode::of_extended(console_scan));
  }
  // A key pressed and released at once (no press when `scan` is 0).
  void tap(int scan) {
    if (scan == 0) return;
    press(scan);
    release(scan);
  }
  // The next make or break code, or -1 when none waits.
  int take_scan() {
    if (scans_.empty()) return -1;
    const int code = scans_.front();
    scans_.pop_front();
    return code;
  }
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
  void push_scan(int code) {
    if (scans_.size() == max_scans) scans_.pop_front();
    scans_.push_back(code);
  }

  std::deque<int> keys_;
  std::deque<int> scans_;
  bool ended_ = false;
};

}  // namespace wirekit::surface
