/* Ends the program with exit from deep inside a recursion, with output still buffered: the
   status (7), the atexit function and every line written must come through, whatever
   standard output is (a pipe holds it fully buffered). About 25 MB deep: three times the
   usual stack, and within what AddressSanitizer cleans up after a call that does not return. */
#include <dos.h>

#include <stdio.h>
#include <stdlib.h>

static void at_end(void) { printf("atexit ran\n"); }

static int down(int depth) {
  volatile char frame[512];
  frame[0] = (char)depth;
  if (depth == 0) {
    printf("at the bottom\n");
    exit(7);
  }
  return down(depth - 1) + frame[0];
}

int main(void) {
  atexit(at_end);
  printf("going down\n");
  return down(50000);
}
