/* The DOS calls that programs of the era include from <dos.h>: delay, sound and nosound, the
   time of day, and software interrupts (interrupts.h). Compiles as C and as C++, with C
   linkage. */
#ifndef WIREKIT_SURFACE_DOS_H
#define WIREKIT_SURFACE_DOS_H

#include "era_main.h"
#include "interrupts.h"
#include "random.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The time of day as gettime fills it, in the field order programs of the era rely on. */
struct time {
  unsigned char ti_min;  /* minutes, 0-59 */
  unsigned char ti_hour; /* hours, 0-23 */
  unsigned char ti_hund; /* hundredths of a second, 0-99 */
  unsigned char ti_sec;  /* seconds, 0-59 */
};

/* Waits `milliseconds` in the display's event wait, so that keys and the window keep
   working: real time in the window and terminal and without graphics, none headless (and
   once the window is closed), so that scripted runs stay fast. */
void delay(unsigned milliseconds);
/* Sounds a square wave of `frequency` Hz until nosound: through the sound card in the window
   backend, silence elsewhere and when no audio device opens. 0, and frequencies above
   22050 Hz, are silence. */
void sound(unsigned frequency);
void nosound(void);
/* The local time of day; a null pointer is ignored. */
void gettime(struct time* timep);

#ifdef __cplusplus
}
#endif

#endif
