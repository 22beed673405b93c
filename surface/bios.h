/* <bios.h> of the era: the BIOS keyboard (bioskey, and _bios_keybrd as other compilers named
   it), the timer's tick count since midnight and the memory size. Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_BIOS_H
#define WIREKIT_SURFACE_BIOS_H

#include "era_main.h"
#include "era_libc.h"

/* The services of bioskey and _bios_keybrd; the enhanced keyboard's (0x10-0x12) are the same
   here. */
#define _KEYBRD_READ 0
#define _KEYBRD_READY 1
#define _KEYBRD_SHIFTSTATUS 2
#define _NKEYBRD_READ 0x10
#define _NKEYBRD_READY 0x11
#define _NKEYBRD_SHIFTSTATUS 0x12

#ifdef __cplusplus
extern "C" {
#endif

/* cmd 0: waits for a key and takes it; 1: the key that waits, left waiting, or 0 when none
   does; 2: the shift state, from the shift, Ctrl, Alt and lock keys pressed and released as
   the keyboard reports them (the window's and the browser's; keys from a terminal, a pipe or
   a script are released at once, so the shift keys never show held there). A key is its BIOS
   word: the scan code in the high byte and the character in the low one (0x1E61 for a,
   0x1C0D for Enter, 0x011B for Esc), or the scan code alone for extended keys (0x4800 for Up,
   0x3B00 for F1, 0x8500 and 0x8600 for F11 and F12). Keys that the console keyboard gives as
   control codes take the key of that code (8 Backspace, 9 Tab, 13 Enter, 27 Esc; Ctrl and a
   letter otherwise). Other commands give 0. Keys pushed back by ungetch are conio's, not the
   BIOS's: bioskey does not see them. */
int bioskey(int cmd);
unsigned _bios_keybrd(unsigned service);
/* cmd 0: the timer's ticks since midnight (about 18.2 a second) by the local clock; setting
   the count (cmd 1) is ignored. */
long biostime(int cmd, long newtime);
/* Kilobytes of conventional memory: 640. */
int biosmemory(void);

#ifdef __cplusplus
}
#endif

#endif
