/* Console keyboard: kbhit polls without taking the key, getch waits for one and takes it.
   WIREKIT_KEYS replaces the keyboard with a script (see README). Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_CONIO_H
#define WIREKIT_SURFACE_CONIO_H

#ifdef __cplusplus
extern "C" {
#endif

int kbhit(void); /* non-zero when a key is waiting */
int getch(void); /* the key's code: 27 Esc, 13 Enter, 32 space, otherwise the character */

#ifdef __cplusplus
}
#endif

#endif
