/* What a program's own start-up code does happens once, before its main: standard input read
   whole by a global (a constructor function in C, an object's constructor in C++, see
   startup_once.cpp), a constructor function that writes a line to a log (STARTUP_LOG) and
   leaves output in the buffer; main then reports what was read. */
#include <conio.h>

#include <stdio.h>
#include <stdlib.h>

static unsigned long bytes_read;

static void note(const char* what) {
  const char* path = getenv("STARTUP_LOG");
  FILE* log = path ? fopen(path, "a") : 0;
  if (log == 0) return;
  fprintf(log, "%s\n", what);
  fclose(log);
}

static void read_input(void) {
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes_read += n;
  note("read");
}

#ifdef __cplusplus
struct Reader {
  Reader() { read_input(); }
};
static Reader reader;
#endif

__attribute__((constructor)) static void start(void) {
#ifndef __cplusplus
  read_input();
#endif
  note("constructor");
  printf("before main, ");
}

int main(void) {
  printf("main read %lu bytes\n", bytes_read);
  return 0;
}
