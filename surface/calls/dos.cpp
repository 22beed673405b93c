// The <dos.h> calls: delay, sleep and the speaker through the session, the time from the system
// clock.
#include "surface/dos.h"

#include <ctime>

#include "surface/session/session.h"

void delay(unsigned milliseconds) { wirekit::surface::session().delay(milliseconds); }
void sound(unsigned frequency) { wirekit::surface::session().sound(frequency); }
void nosound(void) { wirekit::surface::session().sound(0); }

unsigned int wirekit_sleep(unsigned int seconds) {
  // A second at a time, so that no count of seconds overflows the milliseconds of delay.
  for (unsigned int i = 0; i < seconds; ++i) wirekit::surface::session().delay(1000);
  return 0;
}

void gettime(struct time* timep) {
  if (timep == nullptr) return;
  timespec now{};
  std::tm local{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr)
    return;
  timep->ti_hour = static_cast<unsigned char>(local.tm_hour);
  timep->ti_min = static_cast<unsigned char>(local.tm_min);
  // A leap second (60) is shown as the last second of its minute.
  timep->ti_sec = static_cast<unsigned char>(local.tm_sec > 59 ? 59 : local.tm_sec);
  timep->ti_hund = static_cast<unsigned char>(now.tv_nsec / 10'000'000);
}
