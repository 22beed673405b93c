// The vectors, the BIOS's handlers behind them, and the dispatch of keyboard codes and timer
// ticks to the program's handlers.
#include "surface/session/interrupts.h"

#include <algorithm>

namespace wirekit::surface {
namespace {

// A return from interrupt: what the BIOS's keyboard handler comes to here, as keys reach the
// console whether or not a program's handler passes them on, and what unused vectors hold.
void iret() {}
void iret_any(...) {}
// The BIOS's timer handler calls the user tick, 0x1C, at each tick.
void bios_timer() { interrupts().call(Interrupts::user_tick); }
void bios_timer_any(...) { bios_timer(); }

// Timer ticks in `ms` milliseconds, in 64 bits for some 240 years.
std::int64_t ticks_in(std::int64_t ms) {
  return ms * Interrupts::tick_numerator / (Interrupts::tick_denominator * 1000);
}

// Ticks run at most a minute's worth at once: after the program was stopped (Ctrl-Z) the
// handlers are not flooded.
constexpr std::int64_t max_burst = 1092;

}  // namespace

Interrupts::Interrupts() {
  defaults_.fill(Vector{iret, iret_any});
  defaults_[timer] = Vector{bios_timer, bios_timer_any};
  vectors_ = defaults_;
}

void Interrupts::set(int intno, Vector handler) {
  // A null handler would crash the first interrupt: it returns at once instead.
  if (handler.plain == nullptr && handler.any == nullptr) handler = Vector{iret, iret_any};
  const bool timing = timer_hooked();
  vectors_[std::size_t(intno) & 0xFF] = handler;
  if (!timing) timer_running_ = false;  // a timer handler counts from its first poll
}

void Interrupts::key_code(int code) {
  if (codes_.size() == max_codes) codes_.pop_front();
  codes_.push_back(code & 0xFF);
}

void Interrupts::call(int intno) {
  const Vector v = vectors_[std::size_t(intno) & 0xFF];
  ++depth_;
  if (v.plain != nullptr) v.plain();
  else if (v.any != nullptr) v.any();
  --depth_;
}

void Interrupts::poll(Now now) {
  if (!enabled_ || depth_ > 0) return;
  if (codes_.empty() && !timer_hooked()) {
    timer_running_ = false;
    return;
  }
  if (!keyboard_hooked() && !codes_.empty()) {
    port_.deliver(codes_.front());
    codes_.pop_front();
  }
  while (keyboard_hooked() && !codes_.empty()) {
    port_.deliver(codes_.front());
    codes_.pop_front();
    call(keyboard);
  }
  if (!timer_hooked()) {
    timer_running_ = false;
    return;
  }
  const Clock::time_point t = now();
  if (!timer_running_) {
    timer_running_ = true;
    timer_origin_ = t;
    ticks_done_ = 0;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - timer_origin_).count();
  const std::int64_t due = ticks_in(ms);
  if (due - ticks_done_ > max_burst) ticks_done_ = due - max_burst;
  while (ticks_done_ < due && timer_hooked()) {
    ++ticks_done_;
    // The BIOS's timer handler calls the user tick; with the program's own on 8, that one
    // decides whether to pass the tick on.
    call(vectors_[timer] == defaults_[timer] ? user_tick : timer);
  }
}

int Interrupts::ms_until_tick(Clock::time_point now) const {
  if (!timer_hooked()) return -1;
  if (!timer_running_) return 0;
  // The first whole millisecond at which tick ticks_done_ + 1 is due.
  const std::int64_t next = ticks_done_ + 1;
  const std::int64_t at = (next * tick_denominator * 1000 + tick_numerator - 1) / tick_numerator;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - timer_origin_).count();
  return at <= ms ? 0 : int(std::min<std::int64_t>(at - ms, 1000));
}

Interrupts& interrupts() {
  static Interrupts table;
  return table;
}

}  // namespace wirekit::surface
