// The session's I/O ports: the keyboard controller, the speaker's timer and gate, and the
// display's status register; the rest of the port space reads 0xFF and ignores writes.
#include "surface/session/session.h"

namespace wirekit::surface {
namespace {

constexpr int keyboard_data = 0x60, keyboard_status = 0x64;
constexpr int timer_data = 0x42, timer_control = 0x43, speaker_control = 0x61;
constexpr int colour_status = 0x3DA, mono_status = 0x3BA;

}  // namespace

std::uint8_t Session::in_port(int port) {
  Interrupts& irq = interrupts();
  switch (port & 0xFFFF) {
    case keyboard_data:
      // A program that reads the keyboard itself, outside a handler, polls here: the script
      // steps, and without a handler one code a read reaches the port, so that each is seen.
      if (!irq.in_handler()) {
        step_script();
        poll_events();
      }
      return irq.port().data();
    case keyboard_status:
      if (!irq.in_handler()) dispatch();
      return irq.port().status();
    case timer_data:
    case speaker_control:
      return speaker_.read(port & 0xFFFF);
    case colour_status:
    case mono_status:
      // Retrace (bit 3, with the display off, bit 0) at every other read, so that loops
      // waiting for the retrace to begin or end go on at once; the drawing calls pace the
      // picture.
      dispatch();
      retrace_ = !retrace_;
      return retrace_ ? 0x09 : 0x00;
    default:
      return 0xFF;
  }
}

void Session::out_port(int port, std::uint8_t value) {
  switch (port & 0xFFFF) {
    case timer_data:
    case timer_control:
    case speaker_control:
      speaker_.write(port & 0xFFFF, value);
      apply_tone();
      break;
    default:
      break;  // the interrupt controller's acknowledgement (0x20) among them
  }
}

}  // namespace wirekit::surface
