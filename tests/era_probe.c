/* A program in C in the manner of the era, for the tests of <dos.h> and the console calls: it
   prints the time of day, times a delay, beeps, then echoes keys with getche until Esc, and
   pushes a key back with ungetch. Built against the headers as such programs include them
   (conio.h without graphics.h has the colours too). */
#include <stdio.h>
#include <time.h>

#include <conio.h>
#include <dos.h>

static long milliseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long)now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

int main(void) {
  struct time t;
  long start;
  int key, first, second;
  gettime(&t);
  printf("time %u %u %u %u\n", t.ti_hour, t.ti_min, t.ti_sec, t.ti_hund);
  gettime(NULL);
  start = milliseconds();
  delay(200);
  printf("delay %ld\n", milliseconds() - start);
  sound(440);
  nosound();
  textcolor(YELLOW + BLINK);
  while ((key = getche()) != 27) printf("[%d]", key);
  first = ungetch('q');
  second = ungetch('z'); /* one is waiting already */
  printf("[ungetch %d %d]", first, second);
  key = getche();
  printf("[%d]\n", key);
  return 0;
}
