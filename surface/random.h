/* The random numbers of the era: random(n) gives 0 to n - 1, randomize() seeds from the clock,
   both on the C library's rand, so srand seeds them too. The C library has a random(void) of
   its own: <stdlib.h> is included here first, so its declaration is read before random(n)
   becomes a macro, and a later #include <stdlib.h> finds it already read. The macro is
   function-like, so `random` not followed by an argument list keeps its own meaning. Plain C,
   with C linkage. */
#ifndef WIREKIT_SURFACE_RANDOM_H
#define WIREKIT_SURFACE_RANDOM_H

#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 to n - 1, evenly spread; 0 when n is 0 or less. */
int wirekit_random(int n);
void randomize(void);

#ifdef __cplusplus
}
#endif

#define random(n) wirekit_random(n)

#endif
