// The interrupt vectors of getvect and setvect, and the hardware interrupts that reach the
// program's handlers: the keyboard's (9) with each make and break code on port 0x60, and the
// timer's (8, which calls 0x1C) 18.2 times a second. There is no real interrupt here: what is
// due runs when the program passes a polling point (a key poll or wait, a delay, drawing).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>

#include "surface/devices/keyboard_port.h"

namespace wirekit::surface {

// A handler as the program gave it: C handlers take no arguments, C++ ones of the era were
// declared with (...). Whichever it is, it is called as it was declared.
struct Vector {
  void (*plain)() = nullptr;
  void (*any)(...) = nullptr;
  bool operator==(const Vector&) const = default;
};

class Interrupts {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = Clock::time_point (*)();
  static constexpr int timer = 0x08, keyboard = 0x09, user_tick = 0x1C;
  // The timer's rate: 1,193,182 Hz divided by 65536, about 18.2 ticks a second.
  static constexpr std::int64_t tick_numerator = 1193182, tick_denominator = 65536;
  // At most this many codes wait for the keyboard's interrupt; past it the oldest are dropped.
  static constexpr std::size_t max_codes = 64;

  Interrupts();

  // What getvect gives: before setvect, the BIOS's own handlers (the timer's calls 0x1C; the
  // others return at once).
  Vector get(int intno) const { return vectors_[std::size_t(intno) & 0xFF]; }
  void set(int intno, Vector handler);
  // disable() and enable(): while disabled, nothing is dispatched (it waits).
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // Whether a handler of the program's is on the keyboard or a timer vector.
  bool keyboard_hooked() const { return vectors_[keyboard] != defaults_[keyboard]; }
  bool timer_hooked() const {
    return vectors_[timer] != defaults_[timer] || vectors_[user_tick] != defaults_[user_tick];
  }
  bool hooked() const { return keyboard_hooked() || timer_hooked(); }
  // Inside a handler: the polling points do not dispatch again.
  bool in_handler() const { return depth_ > 0; }

  // A make or break code from the keyboard.
  void key_code(int code);
  // Runs what is due: with a keyboard handler every waiting code is put on the port and the
  // handler called for it; without one the BIOS takes one code a call (so that a program
  // reading the port sees each). Then one call of vector 8 for each timer tick since the last.
  void poll(Now now);
  // Milliseconds until the next timer tick (-1 without a timer handler), for waits to wake.
  int ms_until_tick(Clock::time_point now) const;

  // Calls the handler on `intno` as it was declared.
  void call(int intno);
  KeyboardPort& port() { return port_; }

 private:
  std::array<Vector, 256> vectors_;
  std::array<Vector, 256> defaults_;
  std::deque<int> codes_;
  KeyboardPort port_;
  bool enabled_ = true;
  int depth_ = 0;
  Clock::time_point timer_origin_{};
  std::int64_t ticks_done_ = 0;
  bool timer_running_ = false;
};

// The program's one set of vectors, made on first use.
Interrupts& interrupts();

}  // namespace wirekit::surface
