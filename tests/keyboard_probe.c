/* A program in the manner of the era's games, for the tests of the keyboard and timer
   interrupts and the BIOS keyboard, built as C and as C++ (whose handlers were declared with
   ...). Its argument picks what it does:
     handler  a keyboard handler on vector 9 records each code of port 0x60 with the number of
              delays before it, chaining to the BIOS's, until Esc comes up; then the keys that
              reached the BIOS's buffer are read with bioskey(0)
     timer    handlers on 8 (chaining to the BIOS's, which calls 0x1C) and 0x1C count ticks
              through delays of 55 ms, then through sleep(1)
     bios     bioskey(1) and bioskey(0) words of every key until Esc, and the shift state
     port     port 0x60 read in a loop without a handler until Esc goes down */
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

int main(int argc, char** argv) {
  int driver = DETECT, mode = 0;
  const char* what = argc > 1 ? argv[1] : "";
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return 2;
  if (strcmp(what, "handler") == 0) run_handler();
  else if (strcmp(what, "timer") == 0) run_timer();
  else if (strcmp(what, "bios") == 0) run_bios();
  else if (strcmp(what, "port") == 0) run_port();
  else return 3;
  closegraph();
  return 0;
}
