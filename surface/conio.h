/* The console of the era: the text screen (its modes, colours, window and cursor), writing to
   it, and the keyboard. A program starts in text mode, 80 x 25 in colour; the console opens its
   display at the first call on the text screen (not for the keyboard alone), chosen as
   initgraph chooses it (WIREKIT_SURFACE). initgraph shows the graphics screen and closegraph
   the text screen again, as it was. Positions are numbered from 1, relative to the window
   (gettext, puttext and movetext take the whole screen's). WIREKIT_KEYS replaces the keyboard
   with a script (see README). Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_CONIO_H
#define WIREKIT_SURFACE_CONIO_H

#include "era_main.h"
#include "era_libc.h"
#include "era_colors.h"

/* The message catalogue's gettext of the C library is read first, so that ours can stand
   beside it (see gettext below). */
#if defined(__has_include)
#if __has_include(<libintl.h>)
#include <libintl.h>
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The 16 colours (era_colors.h, shared with graphics.h); BLINK added to a foreground makes
   it blink. */
#define BLINK 128

/* The modes of textmode: 40 or 80 columns in greys (BW) or colour, the monochrome adapter's,
   and the VGA's 50 lines; LASTMODE goes back to the mode before the last textmode. */
enum text_modes { LASTMODE = -1, BW40 = 0, C40 = 1, BW80 = 2, C80 = 3, MONO = 7, C4350 = 64 };

/* The shapes of _setcursortype. */
#define _NOCURSOR 0
#define _SOLIDCURSOR 1
#define _NORMALCURSOR 2

struct text_info {
  unsigned char winleft, wintop, winright, winbottom; /* the window, from 1 */
  unsigned char attribute, normattr;                  /* the attribute now, normvideo's */
  unsigned char currmode;                             /* the text_modes number */
  unsigned char screenheight, screenwidth;            /* rows and columns */
  unsigned char curx, cury;                           /* the cursor in the window, from 1 */
};

/* 0 makes the window stop scrolling: output past its bottom row stays on that row. */
extern int _wscroll;
/* Kept for the programs that set it; output goes to the screen the same way either way. */
extern int directvideo;

/* ---- the keyboard */
int kbhit(void); /* non-zero when a key is waiting */
int getch(void); /* the key's code: 27 Esc, 13 Enter, 32 space, otherwise the character; an
                    extended key (arrows, F1...) is 0 and then its scan code */
/* As getch, and the key written at the cursor as putch writes it: printable characters, and
   Enter as a return to the window's left edge; not the codes of an extended key. */
int getche(void);
/* Makes `ch` (taken as a byte) the next key kbhit sees and getch takes. Returns it, or -1
   (EOF) when a key pushed back is still waiting or `ch` is -1. */
int ungetch(int ch);
/* Reads a line with echo into str + 2, at most str[0] characters (Backspace takes one back,
   Enter ends it and is not kept); str[1] is the count. Returns str + 2. */
char* cgets(char* str);
/* Reads a line as cgets does (up to 127 characters) and scans it as sscanf would. */
int cscanf(const char* format, ...);

/* ---- modes and attributes */
void textmode(int newmode);  /* clears the screen; the window the whole screen, attribute normal;
                                unknown modes are ignored */
void textcolor(int newcolor);       /* the foreground, 0-15, and BLINK */
void textbackground(int newcolor);  /* the background, 0-7 (bit 3 and above are not taken) */
void textattr(int newattr);         /* the whole attribute: blink, background, foreground */
void highvideo(void);               /* the foreground's bright bit set */
void lowvideo(void);                /* and cleared */
void normvideo(void);               /* the attribute the program started with: 0x07 */
void _setcursortype(int cur_t);     /* _NOCURSOR, _SOLIDCURSOR, _NORMALCURSOR */
void gettextinfo(struct text_info* r);

/* ---- the window and the cursor */
void window(int left, int top, int right, int bottom);  /* ignored unless on the screen and
                                                           not empty; the cursor to (1, 1) */
void clrscr(void);          /* the window cleared in the attribute; the cursor to (1, 1) */
void clreol(void);          /* from the cursor to the window's right edge */
void delline(void);         /* the cursor's row removed, the rows below moved up */
void insline(void);         /* a blank row at the cursor, the rows below moved down */
void gotoxy(int x, int y);  /* ignored outside the window */
int wherex(void);
int wherey(void);

/* ---- writing: at the cursor, in the attribute, inside the window; \n goes down a row in the
   same column (cprintf writes no \r for it), \r to the left edge, \b back, \a beeps */
int putch(int ch);                      /* returns ch */
int cputs(const char* str);             /* returns the last character written */
int cprintf(const char* format, ...);   /* returns the number of characters written */

/* ---- blocks of the screen: each cell its character byte then its attribute byte, row by
   row; the rectangle on the screen, in its coordinates from (1, 1). 1 when done, 0 refused. */
int puttext(int left, int top, int right, int bottom, void* source);
int movetext(int left, int top, int right, int bottom, int destleft, int desttop);
int wirekit_gettext(int left, int top, int right, int bottom, void* destin);

#ifdef __cplusplus
}
/* gettext is also the C library's message catalogue call: in C++ ours is an overload beside
   it; in C a macro of five arguments, defined after <libintl.h> has been read (above), so
   that a later #include <libintl.h> finds it read already. */
inline int gettext(int left, int top, int right, int bottom, void* destin) {
  return wirekit_gettext(left, top, right, bottom, destin);
}
#else
#undef gettext
#define gettext(left, top, right, bottom, destin) wirekit_gettext(left, top, right, bottom, destin)
#endif

#endif
