/* Whole frames on a screen of one page (640x480): between beginframe and endframe nothing is
   presented, so a program that clears and redraws is never seen half way; endframe presents
   the finished frame at once. Drawing inside a frame is not paced either, since none of it is
   seen as it happens. Pairs may nest, up to 65535 deep (deeper beginframes count no more);
   only the outermost endframe presents. C and C++. */
#pragma once

#include "era_main.h"
#include "era_libc.h"

#ifdef __cplusplus
extern "C" {
#endif

void beginframe(void);
void endframe(void);  /* without a beginframe, does nothing */

#ifdef __cplusplus
}
#endif
