/* The random numbers of the era: random(n) gives 0 to n - 1, randomize() seeds from the clock,
   both on the C library's rand, so srand seeds them too. The C library has a random(void) of
   its own, and both must work whichever of <stdlib.h> and this header comes first:
   - in C, random(n) is a function-like macro, defined only after <stdlib.h> (included here)
     has been read, so that its declaration of random(void) is never rewritten; a later
     #include <stdlib.h> finds it already read;
   - in C++, random(int) is an overload beside the C library's, so no macro touches the other
     uses of the name (a variable called random, std:: generators).
   Plain C, with C linkage for the functions behind them. */
#ifndef WIREKIT_SURFACE_RANDOM_H
#define WIREKIT_SURFACE_RANDOM_H

#include "era_main.h"
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 to n - 1, evenly spread; 0 when n is 0 or less. */
int wirekit_random(int n);
void randomize(void);

#ifdef __cplusplus
}
extern "C++" inline int random(int n) { return wirekit_random(n); }  // inside extern "C" too
#else
#define random(n) wirekit_random(n)
#endif

#endif
