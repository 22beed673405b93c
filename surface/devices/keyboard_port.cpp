// The keyboard port's latch and the shift state kept from the codes that pass through it.
#include "surface/devices/keyboard_port.h"

#include "surface/devices/scancodes.h"

namespace wirekit::surface {
namespace {

// The shift bit a key holds while down, or 0.
unsigned held_bit(int key) {
  switch (key) {
    case scancode::right_shift: return KeyboardPort::right_shift;
    case scancode::left_shift: return KeyboardPort::left_shift;
    case scancode::ctrl: return KeyboardPort::ctrl;
    case scancode::alt: return KeyboardPort::alt;
    default: return 0;
  }
}

// The state bit a key toggles at each press, or 0.
unsigned toggled_bit(int key) {
  switch (key) {
    case scancode::scroll_lock: return KeyboardPort::scroll_lock;
    case scancode::num_lock: return KeyboardPort::num_lock;
    case scancode::caps_lock: return KeyboardPort::caps_lock;
    case scancode::insert: return KeyboardPort::insert;
    default: return 0;
  }
}

}  // namespace

void KeyboardPort::deliver(int code) {
  data_ = static_cast<std::uint8_t>(code);
  unread_ = true;
  const int key = code & 0x7F;
  const bool released = (code & scancode::release_bit) != 0;
  if (const unsigned bit = held_bit(key)) shift_ = released ? shift_ & ~bit : shift_ | bit;
  if (const unsigned bit = toggled_bit(key); bit != 0 && !released) toggles_ ^= bit;
}

std::uint8_t KeyboardPort::data() {
  unread_ = false;
  return data_;
}

}  // namespace wirekit::surface
