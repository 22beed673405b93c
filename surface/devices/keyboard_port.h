// The keyboard controller as programs of the era read it through ports 0x60 and 0x64: the last
// make or break code the keyboard sent, whether it is still unread, and the shift state the
// BIOS kept from those codes (bioskey(2)).
#pragma once

#include <cstdint>

namespace wirekit::surface {

class KeyboardPort {
 public:
  // Bits of the BIOS shift state.
  static constexpr unsigned right_shift = 0x01, left_shift = 0x02, ctrl = 0x04, alt = 0x08,
                            scroll_lock = 0x10, num_lock = 0x20, caps_lock = 0x40, insert = 0x80;

  // A make or break code arrives: it is what port 0x60 gives from now on, and it moves the
  // shift state (the shift keys while down, the locks and Insert toggled at each press).
  void deliver(int code);
  // Port 0x60: the last code (0 before any), which reading marks read.
  std::uint8_t data();
  // Port 0x64: bit 0 while a code waits unread, and the controller always ready for commands
  // (bit 1 clear), so that programs waiting for it go on.
  std::uint8_t status() const { return static_cast<std::uint8_t>(0x14 | (unread_ ? 1 : 0)); }
  unsigned shift_state() const { return shift_ | toggles_; }

 private:
  std::uint8_t data_ = 0;
  bool unread_ = false;
  unsigned shift_ = 0;    // keys held down
  unsigned toggles_ = 0;  // the locks and Insert
};

}  // namespace wirekit::surface
