// The timer's channel 2 and the speaker gate: the divisor written a byte at a time, and the
// frequency they make.
#include "surface/devices/speaker_port.h"

namespace wirekit::surface {
namespace {

constexpr int timer_data = 0x42, timer_control = 0x43, speaker_control = 0x61;

}  // namespace

void SpeakerPort::write(int port, std::uint8_t value) {
  if (port == speaker_control) {
    control_ = value;
  } else if (port == timer_control) {
    // Only channel 2 (bits 7-6 of 10) drives the speaker; access 0 latches the count.
    const int access = (value >> 4) & 3;
    if ((value >> 6) != 2 || access == 0) return;
    access_ = access;
    high_next_ = false;
  } else if (port == timer_data) {
    const bool high = access_ == 2 || (access_ == 3 && high_next_);
    written_ = high ? static_cast<std::uint16_t>((written_ & 0x00FF) | (value << 8))
                    : static_cast<std::uint16_t>((written_ & 0xFF00) | value);
    if (access_ == 3) high_next_ = !high_next_;
    if (access_ != 3 || !high_next_) {  // the divisor is whole
      divisor_ = written_;
      exact_hz_ = 0;
    }
  }
}

std::uint8_t SpeakerPort::read(int port) {
  if (port == speaker_control) {
    // Bit 4 toggled as the memory refresh did, every 15 microseconds; delay loops that wait
    // for it to change see it change at each read.
    refresh_ = !refresh_;
    return static_cast<std::uint8_t>((control_ & ~0x10u) | (refresh_ ? 0x10u : 0u));
  }
  if (port == timer_data) {
    const bool high = access_ == 2 || (access_ == 3 && high_next_);
    if (access_ == 3) high_next_ = !high_next_;
    return static_cast<std::uint8_t>(high ? divisor_ >> 8 : divisor_ & 0xFF);
  }
  return 0xFF;
}

void SpeakerPort::sound(unsigned hz) {
  if (hz == 0) {
    nosound();
    return;
  }
  const unsigned d = timer_hz / hz;
  divisor_ = d == 0 ? 1 : d > 0xFFFF ? 0 : d;
  exact_hz_ = hz;
  control_ |= 0x03;
}

unsigned SpeakerPort::frequency() const {
  if ((control_ & 0x03) != 0x03) return 0;
  if (exact_hz_ != 0) return exact_hz_;
  const unsigned d = divisor_ == 0 ? 65536 : divisor_;
  return (timer_hz + d / 2) / d;
}

}  // namespace wirekit::surface
