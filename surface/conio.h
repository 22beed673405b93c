// Console keyboard: kbhit polls without taking the key, getch waits for one and takes it.
// WIREKIT_KEYS replaces the keyboard with a script (see README).
#pragma once

int kbhit();  // non-zero when a key is waiting
int getch();  // the key's code: 27 Esc, 13 Enter, 32 space, otherwise the character
