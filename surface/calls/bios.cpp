// <bios.h>: the BIOS keyboard on the session's keys, the tick count on the local clock.
#include "surface/bios.h"

#include <ctime>

#include "surface/devices/scancodes.h"
#include "surface/session/interrupts.h"
#include "surface/session/session.h"

using wirekit::surface::session;

int bioskey(int cmd) {
  switch (cmd) {
    case _KEYBRD_READ:
    case _NKEYBRD_READ: {
      const int first = session().getch();
      const int second = first == 0 ? session().getch() : 0;
      return static_cast<int>(wirekit::surface::scancode::bios_word(first, second));
    }
    case _KEYBRD_READY:
    case _NKEYBRD_READY: {
      int first = 0, second = 0;
      if (!session().peek_key(&first, &second)) return 0;
      return static_cast<int>(wirekit::surface::scancode::bios_word(first, second));
    }
    case _KEYBRD_SHIFTSTATUS:
    case _NKEYBRD_SHIFTSTATUS:
      session().dispatch();  // the codes that came meanwhile move the shift state
      return static_cast<int>(wirekit::surface::interrupts().port().shift_state());
    default:
      return 0;
  }
}

unsigned _bios_keybrd(unsigned service) {
  return static_cast<unsigned>(bioskey(static_cast<int>(service)));
}

long biostime(int cmd, long newtime) {
  (void)newtime;
  if (cmd != 0) return 0;
  timespec now{};
  std::tm local{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr)
    return 0;
  const long long ms = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000LL +
                       now.tv_nsec / 1'000'000;
  return static_cast<long>(ms * wirekit::surface::Interrupts::tick_numerator /
                           (wirekit::surface::Interrupts::tick_denominator * 1000));
}

int biosmemory(void) { return 640; }
