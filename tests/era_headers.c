/* A program of the era against every header of ours, built four ways: as C and as C++, with
   the system's <stdlib.h>, <stdio.h>, <time.h>, <unistd.h> and the C library's message
   catalogue <libintl.h> (whose gettext conio.h's meets) included before our headers or after
   them (STDLIB_FIRST). Its exit status names the first check that failed (0: all held). */
#ifdef STDLIB_FIRST
#include <stdio.h>
#include <stdlib.h>
#include <libintl.h>
#include <time.h>
#include <unistd.h>
#include <graphics.h>
#include <dos.h>
#else
#include <graphics.h>
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#endif
#include <alloc.h>
#include <bios.h>
#include <conio.h>
#ifndef STDLIB_FIRST
#include <libintl.h>
#endif
#include <io.h>
#include <process.h>
#include <string.h>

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

/* itoa, ltoa and ultoa: radix 10 with its sign, the others as the era's 16-bit int and 32-bit
   long gave negative values, digits past 9 in lower case, a bad radix an empty string. */
static int numbers_as_text(void) {
  struct Case {
    long value;
    int radix;
    const char* itoa_text;
    const char* ltoa_text;
  };
  static const struct Case cases[] = {
      {0, 10, "0", "0"},
      {1234, 10, "1234", "1234"},
      {-1234, 10, "-1234", "-1234"},
      {32767, 10, "32767", "32767"},
      {-32768, 10, "-32768", "-32768"},
      {255, 16, "ff", "ff"},
      {-1, 16, "ffff", "ffffffff"},
      {-1, 2, "1111111111111111", "11111111111111111111111111111111"},
      {-32768, 16, "8000", "ffff8000"},
      {5, 2, "101", "101"},
      {35, 36, "z", "z"},
      {8, 8, "10", "10"},
      {7, 1, "", ""},
      {7, 37, "", ""},
  };
  char text[80];
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    if (itoa((int)cases[i].value, text, cases[i].radix) != text) return 0;
    if (strcmp(text, cases[i].itoa_text) != 0) return 0;
    if (strcmp(ltoa(cases[i].value, text, cases[i].radix), cases[i].ltoa_text) != 0) return 0;
  }
  /* Values past the era's types are written whole. */
  if (strcmp(itoa(100000, text, 10), "100000") != 0) return 0;
  if (strcmp(itoa(-100000, text, 10), "-100000") != 0) return 0;
  if (strcmp(ultoa(4000000000UL, text, 10), "4000000000") != 0) return 0;
  if (strcmp(ultoa(0xDEADUL, text, 16), "dead") != 0) return 0;
  return 1;
}

/* flushall writes out what waits; fcloseall leaves the standard streams working. */
static int streams_of_the_era(void) {
  FILE* f = tmpfile();
  int fd;
  if (f == 0) return 0;
  fputs("written", f);
  if (flushall() < 3) return 0;
  fd = fileno(f);
  if (filelength(fd) != 7) return 0;
  if (fcloseall() != 0) return 0;
  if (printf("%s", "") != 0) return 0;
  fclose(f);
  return 1;
}

/* The keywords of the era's compilers are nothing, and CLK_TCK counts clock() a second. */
static int far near_function(int cdecl value) { return value + 1; }
static int pascal called_the_pascal_way(void) { return 2; }
static int keywords_and_clock(void) {
  char _far* a = 0;
  int _near* b = 0;
  long _huge* c = 0;
  char __far* d = 0;
  if (a != 0 || b != 0 || c != 0 || d != 0) return 0;
  if (near_function(1) != 2 || called_the_pascal_way() != 2) return 0;
  return CLK_TCK == CLOCKS_PER_SEC && (clock() / CLK_TCK) >= 0;
}

/* io.h: handles as the era used them, and the system's calls of the same names beside them. */
static int handles(void) {
  char path[] = "/tmp/era_headersXXXXXX";
  const int fd = mkstemp(path);
  int ok = 1;
  if (fd < 0) return 0;
  unlink(path);
  ok = ok && write(fd, "0123456789", 10) == 10;
  ok = ok && filelength(fd) == 10 && tell(fd) == 10 && eof(fd) == 1;
  ok = ok && lseek(fd, 3, SEEK_SET) == 3 && tell(fd) == 3 && eof(fd) == 0 && filelength(fd) == 10;
  ok = ok && chsize(fd, 4) == 0 && filelength(fd) == 4 && chsize(fd, 100) == 0 &&
       filelength(fd) == 100;
  ok = ok && setmode(fd, O_BINARY) == O_BINARY && (O_TEXT | O_BINARY) == 0;
  close(fd);
  ok = ok && filelength(fd) == -1 && eof(fd) == -1 && tell(fd) == -1 && setmode(fd, O_TEXT) == -1;
  return ok && chsize(-1, 0) == -1 && S_IREAD != 0 && S_IWRITE != 0;
}

/* process.h: spawn waits for the program and gives its status, or -1 when it cannot start. */
static int spawned(void) {
  char* args[] = {(char*)"sh", (char*)"-c", (char*)"exit 7", 0};
  if (spawnl(P_WAIT, "/bin/sh", "sh", "-c", "exit 3", (char*)0) != 3) return 0;
  if (spawnlp(P_WAIT, "sh", "sh", "-c", "exit 0", (char*)0) != 0) return 0;
  if (spawnv(P_WAIT, "/bin/sh", args) != 7 || spawnvp(P_WAIT, "sh", args) != 7) return 0;
  if (spawnl(P_WAIT, "/no/such/program", "x", (char*)0) != -1) return 0;
  if (spawnv(5, "/bin/sh", args) != -1) return 0; /* a mode the era did not have */
  return spawnlp(P_NOWAIT, "true", "true", (char*)0) > 0;
}

/* sleep is the era's, whichever of <unistd.h> and <dos.h> came first; bioskey and the BIOS
   clock answer without graphics; the vectors install. */
static void interrupt (*old_timer)(
#ifdef __cplusplus
    ...
#else
    void
#endif
);
static int era_calls(void) {
  const long ticks = biostime(0, 0L);
  if (sleep(0) != 0) return 0;
  if (ticks < 0 || ticks > 1573040L || biosmemory() != 640) return 0;
  if (bioskey(2) < 0 || bioskey(7) != 0) return 0;
  old_timer = getvect(0x1C);
  setvect(0x1C, old_timer);
  disable();
  enable();
  return inportb(0x3C9) == 0xFF && inport(0x3C8) == 0xFFFF;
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
  if (!numbers_as_text()) return 11;
  if (!streams_of_the_era()) return 12;
  if (!keywords_and_clock()) return 13;
  if (!handles()) return 14;
  if (!spawned()) return 15;
  if (!era_calls()) return 16;
  return 0;
}
