/* A text-mode program of the era for the tests of the console, in C against conio.h alone (and
   dos.h for MK_FP). Its argument picks the screen it shows before it ends:
     attributes  every foreground on every background, blinking cells, bright and dim, a box of
                 single and double lines, and a window of its own colour that text wraps and
                 scrolls in, with lines inserted, deleted and cleared
     modes       each mode of textmode in turn, a frame each (taken by the next textmode)
     blocks      a block copied out with gettext, moved with movetext and put back with puttext
     video       characters and attributes written straight into text memory, then a key wait
     graphics    text screen, then graphics with the console cursor, then the text screen again
     keys        echoes keys with getche and reads a line with cgets, then prints what it read
     quiet       shows nothing: polls the keyboard and waits for a key
     edges       white blocks along the screen's edges and a red row across its middle; then
                 waits for a key
   A second argument "wait" waits for a key before the end. The text screen is snapshotted when
   WIREKIT_SNAPSHOT is set. */
#include <stdio.h>
#include <string.h>

#include <conio.h>
#include <dos.h>
#include <graphics.h>

static void box(int left, int top, int right, int bottom, int doubled) {
  const char* c = doubled ? "\xC9\xBB\xC8\xBC\xCD\xBA" : "\xDA\xBF\xC0\xD9\xC4\xB3";
  int x, y;
  gotoxy(left, top);
  putch(c[0]);
  for (x = left + 1; x < right; ++x) putch(c[4]);
  putch(c[1]);
  for (y = top + 1; y < bottom; ++y) {
    gotoxy(left, y);
    putch(c[5]);
    gotoxy(right, y);
    putch(c[5]);
  }
  gotoxy(left, bottom);
  putch(c[2]);
  for (x = left + 1; x < right; ++x) putch(c[4]);
  putch(c[3]);
}

static void attributes(void) {
  int fg, bg;
  clrscr();
  for (bg = 0; bg < 8; ++bg) {
    gotoxy(1, bg + 1);
    for (fg = 0; fg < 16; ++fg) {
      textcolor(fg);
      textbackground(bg);
      cprintf("%X%d", fg, bg);
    }
  }
  textattr(LIGHTGRAY);
  gotoxy(1, 10);
  textcolor(YELLOW + BLINK);
  cputs("blinks");
  textcolor(LIGHTGRAY);
  cputs(" ");
  highvideo();
  cputs("high");
  lowvideo();
  cputs(" low ");
  normvideo();
  cputs("normal \x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB");
  box(40, 1, 60, 6, 0);
  box(62, 1, 79, 6, 1);
  textcolor(WHITE);
  textbackground(BLUE);
  window(10, 12, 40, 20);
  clrscr();
  cputs("A window of its own: this line wraps at its right edge.\r\n");
  cprintf("%s\r\n", "second");
  cprintf("%d\r\n", 3);
  cputs("fourth\r\nfifth\r\nsixth\r\nseventh\r\neighth\r\nninth scrolls the window up");
  gotoxy(1, 2);
  insline();
  cputs("inserted");
  gotoxy(1, 4);
  delline();
  gotoxy(5, 5);
  clreol();
  window(1, 1, 80, 25);
  textattr(LIGHTGRAY);
  gotoxy(1, 24);
}

static void edges(void) {
  int x, y;
  _wscroll = 0; /* the bottom right cell written without scrolling the screen */
  textattr(WHITE);
  for (y = 1; y <= 25; ++y) {
    for (x = 1; x <= 80; ++x) {
      if (y == 13) textattr(RED);
      if (x == 1 || x == 80 || y == 1 || y == 25 || y == 13) {
        gotoxy(x, y);
        putch(0xDB);
      }
      textattr(WHITE);
    }
  }
  _setcursortype(_NOCURSOR);
  gotoxy(2, 2);
  getch();
}

static void modes(void) {
  static const int list[] = {BW40, C40, BW80, C80, MONO, C4350};
  static const char* names[] = {"BW40", "C40", "BW80", "C80", "MONO", "C4350"};
  struct text_info info;
  int i, a;
  for (i = 0; i < 6; ++i) {
    textmode(list[i]);
    gettextinfo(&info);
    cprintf("%s %dx%d\r\n", names[i], info.screenwidth, info.screenheight);
    for (a = 0; a < 8; ++a) {
      textattr(a == 0 ? 0x07 : a == 1 ? 0x0F : a == 2 ? 0x70 : a == 3 ? 0x01 : a == 4 ? 0x1E : a == 5 ? 0x4F : a == 6 ? 0x8A : 0x00);
      cputs(" Ab\xC4\xC5\xB3 ");
    }
    textattr(LIGHTGRAY);
    box(2, 4, 12, 7, 1);
    gotoxy(1, info.screenheight);
    cputs("bottom row");
  }
}

static int blocks(void) {
  static char saved[10 * 3 * 2], again[10 * 3 * 2];
  int ok = 1;
  clrscr();
  textcolor(LIGHTGREEN);
  gotoxy(3, 3);
  cputs("block one");
  gotoxy(3, 4);
  cputs("\xDA\xC4\xC4\xBF row two");
  gotoxy(3, 5);
  cputs("row three");
  ok = ok && gettext(3, 3, 12, 5, saved);
  ok = ok && movetext(3, 3, 12, 5, 40, 10);    /* moved away */
  ok = ok && movetext(40, 10, 49, 12, 42, 11); /* and onto itself, overlapping */
  ok = ok && puttext(20, 15, 29, 17, saved);   /* a copy of the original elsewhere */
  ok = ok && gettext(20, 15, 29, 17, again);
  ok = ok && memcmp(saved, again, sizeof saved) == 0;
  ok = ok && !gettext(75, 1, 81, 2, again);    /* past the right edge: refused */
  ok = ok && !puttext(5, 5, 4, 6, saved);      /* corners out of order: refused */
  gotoxy(1, 24);
  textcolor(LIGHTGRAY);
  cprintf("blocks %s", ok ? "ok" : "FAILED");
  return ok;
}

static void video(void) {
  unsigned char* screen = (unsigned char*)MK_FP(0xB800, 0);
  unsigned short* words = (unsigned short*)MK_FP(0xB800, 160 * 2);
  const char* text = "written into text memory";
  int i;
  for (i = 0; text[i] != '\0'; ++i) {
    screen[(5 * 80 + 10 + i) * 2] = (unsigned char)text[i];
    screen[(5 * 80 + 10 + i) * 2 + 1] = (unsigned char)(0x1E);
  }
  for (i = 0; i < 80; ++i) words[i] = (unsigned short)(0x4F00 | (i % 2 ? 0xDB : 0xB1));
  printf("segment %X offset %u\n", FP_SEG(screen + 10), FP_OFF(screen + 10));
  fflush(stdout);
  getch();
  clrscr(); /* the frame before it shows what the program wrote */
}

static void graphics(void) {
  int driver = DETECT, mode = 0;
  textcolor(LIGHTCYAN);
  cputs("text before graphics");
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return;
  setcolor(RED);
  rectangle(10, 10, 200, 100);
  gotoxy(5, 3);
  textcolor(YELLOW);
  cputs("drawn over graphics");
  printf("graphics %d %d\n", wherex(), wherey());
  fflush(stdout);
  closegraph();
  gotoxy(1, 3);
  cputs("text after graphics");
  printf("text %d %d\n", wherex(), wherey());
}

static void keys(void) {
  char line[12];
  int key;
  cputs("keys: ");
  while ((key = getche()) != 13) printf("[%d]", key);
  cputs("\r\nline: ");
  line[0] = 8;
  cgets(line);
  printf("\nline '%s' %d\n", line + 2, line[1]);
}

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "attributes";
  if (strcmp(what, "quiet") == 0) {
    kbhit();
    return getch() == 'x' ? 0 : 1;
  }
  if (strcmp(what, "modes") == 0) modes();
  else if (strcmp(what, "blocks") == 0) return blocks() ? 0 : 1;
  else if (strcmp(what, "video") == 0) video();
  else if (strcmp(what, "graphics") == 0) graphics();
  else if (strcmp(what, "keys") == 0) keys();
  else if (strcmp(what, "edges") == 0) edges();
  else attributes();
  if (argc > 2 && strcmp(argv[2], "wait") == 0) getch();
  return 0;
}
