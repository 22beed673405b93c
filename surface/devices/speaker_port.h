// The PC speaker as programs of the era drove it: channel 2 of the timer (ports 0x42 and 0x43)
// counts down from a divisor of its 1,193,182 Hz clock, and port 0x61 lets its square wave
// through (bit 0, the timer's gate, and bit 1, the speaker). sound() and nosound() set the
// same state, so that a program may mix them with the ports.
#pragma once

#include <cstdint>

namespace wirekit::surface {

class SpeakerPort {
 public:
  static constexpr unsigned timer_hz = 1193182;

  void write(int port, std::uint8_t value);
  std::uint8_t read(int port);
  // sound(hz): the divisor for hz and both bits of port 0x61 set (0: silence).
  void sound(unsigned hz);
  void nosound() { control_ = static_cast<std::uint8_t>(control_ & 0xFC); }
  // The frequency the speaker sounds now, 0 when silent.
  unsigned frequency() const;

 private:
  std::uint8_t control_ = 0;     // port 0x61 as written
  bool refresh_ = false;         // bit 4 of port 0x61, which toggles at each read
  unsigned divisor_ = 0;         // 0 counts 65536
  unsigned exact_hz_ = 0;        // the frequency sound() asked for, while its divisor stands
  int access_ = 3;               // the bytes port 0x42 takes: 1 low, 2 high, 3 low then high
  bool high_next_ = false;       // with both bytes, the next is the high one
  std::uint16_t written_ = 0;    // the bytes of the divisor being written
};

}  // namespace wirekit::surface
