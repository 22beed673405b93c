/* A program of the era against dos.h, alloc.h, conio.h and graphics.h, built four ways: as C
   and as C++, with <stdlib.h> and the C library's message catalogue <libintl.h> (whose gettext
   conio.h's meets) included before our headers or after them (STDLIB_FIRST). Its exit status
   names the first check that failed (0: all held). */
#ifdef STDLIB_FIRST
#include <stdlib.h>
#include <libintl.h>
#include <graphics.h>
#include <dos.h>
#else
#include <graphics.h>
#include <dos.h>
#include <stdlib.h>
#endif
#include <alloc.h>
#include <conio.h>
#ifndef STDLIB_FIRST
#include <libintl.h>
#endif

static int spread_of_random(void) {
  int seen[10] = {0};
  int i;
  srand(7);
  for (i = 0; i < 2000; ++i) {
    const int r = random(10);
    if (r < 0 || r > 9) return 0;
    ++seen[r];
  }
  for (i = 0; i < 10; ++i)
    if (seen[i] < 100) return 0; /* 200 expected of each */
  return 1;
}

static int seeded_alike(void) {
  int a, b;
  srand(3);
  a = random(30000);
  srand(3);
  b = random(30000);
  return a == b;
}

static int far_memory(void) {
  char far* block = (char far*)farmalloc(100000UL);
  char huge* end;
  if (block == 0) return 0;
  end = block + 99999L;
  *end = 1;
  farfree(block);
  return farcoreleft() >= 65536UL;
}

static int text_position(void) {
  gotoxy(10, 5);
  if (wherex() != 10 || wherey() != 5) return 0;
  gotoxy(81, 5); /* outside the 80 columns: ignored */
  gotoxy(1, 0);
  if (wherex() != 10 || wherey() != 5) return 0;
  clrscr();
  return wherex() == 1 && wherey() == 1;
}

/* gettext of conio.h, whichever came first, and the colours of both headers together. */
static int text_block(void) {
  char cell[2];
  textattr(YELLOW + BLINK);
  gotoxy(1, 1);
  putch('W');
  if (!gettext(1, 1, 1, 1, cell)) return 0;
  return cell[0] == 'W' && (unsigned char)cell[1] == 0x8E;
}

static int other_interrupts_refused(void) {
  union REGS in, out;
  in.x.ax = 0x0013; /* a BIOS video mode call */
  out.x.ax = 0xBEEF;
  int86(0x10, &in, &out);
  return out.x.cflag != 0 && out.x.ax == 0x0013;
}

#ifdef __cplusplus
/* In C++ the name keeps its other meanings: a generator of the program's own called random. */
static int own_generator(void) {
  struct Counter {
    int n;
    int operator()() { return ++n; }
  } random = {0};
  random();
  return random() == 2;
}
#endif

int main(void) {
  if (!spread_of_random()) return 1;
  if (!seeded_alike()) return 2;
  randomize();
  if (random(1) != 0 || random(0) != 0 || random(-5) != 0) return 3;
  if (!far_memory()) return 4;
  if (!text_position()) return 5;
  if (!other_interrupts_refused()) return 6;
  if (registerbgidriver(EGAVGA_driver) < 0 || registerbgifont(triplex_font) < 0) return 7;
#ifdef __cplusplus
  if (!own_generator()) return 8;
  /* In C++ the message catalogue's gettext stands beside ours. */
  if (gettext("untranslated")[0] != 'u') return 10;
#endif
  if (!text_block()) return 9;
  return 0;
}
