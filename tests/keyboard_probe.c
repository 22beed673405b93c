/* A program in the manner of the era's games, for the tests of the keyboard and timer
   interrupts and the BIOS keyboard, built as C and as C++ (whose handlers were declared with
   ...). Its argument picks what it does:
     handler  a keyboard handler on vector 9 records each code of port 0x60 with the number of
              delays before it, chaining to the BIOS's, until Esc comes up; then the keys that
              reached the BIOS's buffer are read with bioskey(0)
     timer    handlers on 8 (chaining to the BIOS's, which calls 0x1C) and 0x1C count ticks
              through delays of 55 ms, then through sleep(1)
     bios     bioskey(1) and bioskey(0) words of every key until Esc, and the shift state
     port     port 0x60 read in a loop without a handler until Esc goes down
     int16    the BIOS keyboard and clock through int86: 0x16 functions 1 (the zero flag set
              while no key waits), 0 and 2, and 0x1A function 0 */
#include <stdio.h>
#include <string.h>

#include <bios.h>
#include <conio.h>
#include <dos.h>
#include <graphics.h>

#ifdef __cplusplus
#define HANDLER_ARGS ...
#else
#define HANDLER_ARGS void
#endif

static void interrupt (*old_keyboard)(HANDLER_ARGS);
static void interrupt (*old_timer)(HANDLER_ARGS);
static volatile int codes[64];
static volatile int at_delay[64];
static volatile int code_count = 0;
static volatile int delays = 0;
static volatile int timer_ticks = 0, user_ticks = 0;

static void interrupt keyboard(HANDLER_ARGS) {
  const int code = inportb(0x60);
  if (code_count < 64) {
    at_delay[code_count] = delays;
    codes[code_count] = code;
    code_count = code_count + 1;
  }
  old_keyboard();
  outportb(0x20, 0x20); /* the end of interrupt, which the port space ignores */
}

static void interrupt timer(HANDLER_ARGS) {
  timer_ticks = timer_ticks + 1;
  old_timer();
}

static void interrupt user_tick(HANDLER_ARGS) { user_ticks = user_ticks + 1; }

static int esc_released(void) {
  int i;
  for (i = 0; i < code_count; ++i)
    if (codes[i] == 0x81) return 1;
  return 0;
}

static int run_handler(void) {
  int i, key;
  old_keyboard = getvect(9);
  disable();
  setvect(9, keyboard);
  enable();
  while (!esc_released() && delays < 1000) {
    delay(10);
    delays = delays + 1;
  }
  setvect(9, old_keyboard);
  printf("codes");
  for (i = 0; i < code_count; ++i) printf(" %02x@%d", codes[i], at_delay[i]);
  printf("\nkeys");
  do {
    key = bioskey(0);
    printf(" %04x", key);
  } while (key != 0x011B);
  printf("\n");
  return 0;
}

static int run_timer(void) {
  int i;
  old_timer = getvect(8);
  setvect(8, timer);
  setvect(0x1C, user_tick);
  for (i = 0; i < 20; ++i) delay(55);
  printf("delays %d %d\n", timer_ticks, user_ticks);
  sleep(1);
  printf("sleep %d %d\n", timer_ticks, user_ticks);
  setvect(8, old_timer);
  i = timer_ticks;
  delay(500);
  printf("restored %d\n", timer_ticks - i);
  return 0;
}

static int run_bios(void) {
  int peeked, key;
  do {
    while ((peeked = bioskey(1)) == 0) {
    }
    key = bioskey(0);
    printf("%04x%s ", key, key == peeked ? "" : "!");
  } while (key != 0x011B);
  printf("\nshift %d\n", bioskey(2));
  return 0;
}

static int run_port(void) {
  int code, reads = 0;
  while ((code = inportb(0x60)) != 0x01 && reads < 1000) ++reads;
  printf("port %02x after %d\n", code, reads);
  return 0;
}

static int run_int16(void) {
  union REGS r;
  long ticks;
  int idle = 0;
  memset(&r, 0, sizeof r);
  do {
    r.h.ah = 1;
    int86(0x16, &r, &r);
    if (r.x.flags & 0x40) ++idle;
  } while ((r.x.flags & 0x40) != 0 && idle < 1000);
  printf("waiting %04x after %d\n", r.x.ax, idle);
  do {
    r.h.ah = 0;
    int86(0x16, &r, &r);
    printf("%04x ", r.x.ax);
  } while (r.x.ax != 0x011B);
  r.x.ax = 0x0200;
  int86(0x16, &r, &r);
  printf("\nshift %d carry %d\n", r.h.al, r.x.cflag);
  r.x.ax = 0;
  int86(0x1A, &r, &r);
  ticks = (long)r.x.cx << 16 | r.x.dx;
  printf("clock %s\n", ticks >= 0 && ticks - biostime(0, 0L) <= 0 && biostime(0, 0L) - ticks < 100 ? "ok" : "off");
  return 0;
}

int main(int argc, char** argv) {
  int driver = DETECT, mode = 0;
  const char* what = argc > 1 ? argv[1] : "";
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return 2;
  if (strcmp(what, "handler") == 0) run_handler();
  else if (strcmp(what, "timer") == 0) run_timer();
  else if (strcmp(what, "bios") == 0) run_bios();
  else if (strcmp(what, "port") == 0) run_port();
  else if (strcmp(what, "int16") == 0) run_int16();
  else return 3;
  closegraph();
  return 0;
}
