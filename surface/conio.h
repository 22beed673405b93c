/* Console keyboard: kbhit polls without taking the key, getch waits for one and takes it.
   WIREKIT_KEYS replaces the keyboard with a script (see README). Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_CONIO_H
#define WIREKIT_SURFACE_CONIO_H

#include "era_main.h"
#include "random.h"

#ifdef __cplusplus
extern "C" {
#endif

int kbhit(void); /* non-zero when a key is waiting */
int getch(void); /* the key's code: 27 Esc, 13 Enter, 32 space, otherwise the character */

#ifdef __cplusplus
}
#endif

/* Echoing and pushing back keys, as the console library of the era had them. */
#ifdef __cplusplus
extern "C" {
#endif
/* As getch, and the key shown on standard output: printable characters as they are, Enter as
   a new line, nothing for other control keys and for the two codes of an extended key. */
int getche(void);
/* Makes `ch` (taken as a byte) the next key kbhit sees and getch takes. Returns it, or -1
   (EOF) when a key pushed back is still waiting or `ch` is -1. */
int ungetch(int ch);
#ifdef __cplusplus
}
#endif

/* The text screen: 80 columns by 25 rows, numbered from 1 at the top left. With graphics
   open, only the position is kept (text printed goes to standard output as ever); without,
   on a terminal, the terminal's cursor moves and clrscr clears it. Printing does not move the
   position that wherex and wherey report. */
#ifdef __cplusplus
extern "C" {
#endif
void clrscr(void);           /* clears the text screen; the position goes to (1, 1) */
void gotoxy(int x, int y);   /* ignored outside 1-80, 1-25 */
int wherex(void);
int wherey(void);
#ifdef __cplusplus
}
#endif

#endif
