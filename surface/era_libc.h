/* What the era's C library had beyond today's, carried by every header of ours: itoa, ltoa and
   ultoa of its <stdlib.h>, flushall and fcloseall of its <stdio.h>, CLK_TCK of its <time.h>,
   the random numbers (random.h), and its compilers' pointer and calling-convention keywords
   (far, near, huge, cdecl, pascal and their underscored forms), defined as nothing. The system's
   <stdio.h>, <stdlib.h> and <time.h> are included first, so whichever comes first in a program
   their declarations are never rewritten. Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_ERA_LIBC_H
#define WIREKIT_SURFACE_ERA_LIBC_H

#include "era_main.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "random.h"

#ifndef far
#define far
#endif
#ifndef near
#define near
#endif
#ifndef huge
#define huge
#endif
#ifndef _far
#define _far
#endif
#ifndef _near
#define _near
#endif
#ifndef _huge
#define _huge
#endif
#ifndef __far
#define __far
#endif
#ifndef __near
#define __near
#endif
#ifndef __huge
#define __huge
#endif
#ifndef cdecl
#define cdecl
#endif
#ifndef _cdecl
#define _cdecl
#endif
#ifndef pascal
#define pascal
#endif
#ifndef _pascal
#define _pascal
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* `value` written in `radix` (2 to 36, digits past 9 in lower case; other radixes give an
   empty string) into `string`; returns `string`. Negative values have a minus sign in radix 10;
   in the other radixes they are written as the bits of the era's int (16 bits, itoa) or long
   (32 bits, ltoa) when they fit one, so that itoa(-1, s, 16) is "ffff" as it was, and fits the
   buffer sized for it, and as all the bits of today's types otherwise. A program that defines
   its own of the same form keeps its own. */
char* itoa(int value, char* string, int radix);
char* ltoa(long value, char* string, int radix);
char* ultoa(unsigned long value, char* string, int radix);

/* Flushes every stream; returns the number of standard streams (3), as the C library gives no
   count of a program's own. */
int flushall(void);
/* fcloseall of the era closed every stream but the standard ones, where the C library's
   closes those too: this one flushes every stream and returns 0, leaving them open (the C
   library gives no list of a program's streams to close), so that printing after it still
   works; the streams close when the program ends. A macro, as the C library has a fcloseall
   of its own. */
int wirekit_fcloseall(void);
#define fcloseall() wirekit_fcloseall()

#ifdef __cplusplus
}
#endif

/* clock() counts CLOCKS_PER_SEC a second here, where the era's counted the timer's 18.2 ticks,
   so that clock() / CLK_TCK is seconds as it was. */
#undef CLK_TCK
#define CLK_TCK CLOCKS_PER_SEC

#endif
