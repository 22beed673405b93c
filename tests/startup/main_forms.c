/* Every form of main a program of the era wrote, one per FORM, built as C and as C++
   (main_forms.cpp): each recurses far deeper than an 8 MB stack allows, then says which form
   it is, what arguments and environment it was given, and ends with a status of its form.
   Forms 1 and 3 return nothing or fall off their end (status 0), form 2 returns 42, forms 4
   to 6 return 40 + argc; form 6 is an old-style definition, in C alone. Built as C++ with
   HEADERS_IN_EXTERN_C, it includes the era's headers inside extern "C". */
#ifdef HEADERS_IN_EXTERN_C /* as C++ programs of the era often included C headers */
extern "C" {
#include <graphics.h>
}
#else
#include <graphics.h>
#endif

#include <stdio.h>
#include <string.h>

/* About 100 MB of stack: twelve times the usual 8 MB. */
static int deep(int depth) {
  volatile char frame[512];
  frame[0] = (char)depth;
  frame[sizeof frame - 1] = 0;
  return depth == 0 ? frame[0] : deep(depth - 1) + frame[sizeof frame - 1];
}
#define DEPTH 200000

static void report(int form, int argc, char** argv, char** envp) {
  const char* setting = "none";
  int i;
  deep(DEPTH);
  if (envp != 0)
    for (i = 0; envp[i] != 0; ++i)
      if (strncmp(envp[i], "MAIN_FORM_SETTING=", 18) == 0) setting = envp[i] + 18;
  printf("form %d argc %d last %s setting %s\n", form, argc, argc > 0 ? argv[argc - 1] : "-",
         setting);
}

#if FORM == 1
void main();
void main() {
  report(1, 0, 0, 0);
  if (1) return; /* an early return of a void main */
  puts("not reached");
}
#elif FORM == 2
main() {
  report(2, 0, 0, 0);
  return 42;
}
#elif FORM == 3
int main(void) {
  report(3, 0, 0, 0);
  /* falls off its end: status 0 */
}
#elif FORM == 4
int main(int argc, char *argv[]) {
  report(4, argc, argv, 0);
  return 40 + argc;
}
#elif FORM == 5
int main(int argc, char **argv, char **envp) {
  report(5, argc, argv, envp);
  return 40 + argc;
}
#elif FORM == 6
main(argc, argv)
int argc;
char **argv;
{
  report(6, argc, argv, 0);
  return 40 + argc;
}
#endif
