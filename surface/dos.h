/* The DOS calls that programs of the era include from <dos.h>: delay, sleep, sound and
   nosound, the time of day, and interrupts and ports (interrupts.h). Compiles as C and as C++,
   with C linkage. */
#ifndef WIREKIT_SURFACE_DOS_H
#define WIREKIT_SURFACE_DOS_H

#include "era_main.h"
#include "era_libc.h"
#include "interrupts.h"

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
/* Waits `seconds` as delay waits (paced in the window and terminal, none headless); returns 0.
   The C library's sleep of <unistd.h> has the same name and a return value: this sleep is a
   macro for wirekit_sleep, so that <unistd.h> may come before or after this header and a
   program's sleep(1) means the era's either way. */
unsigned int wirekit_sleep(unsigned int seconds);
#define sleep(seconds) wirekit_sleep(seconds)
/* The local time of day; a null pointer is ignored. */
void gettime(struct time* timep);

#ifdef __cplusplus
}
#endif

#endif
