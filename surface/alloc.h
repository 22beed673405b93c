/* <alloc.h> of the era: far memory is plain memory here, and the far, near and huge pointer
   keywords mean nothing (era_libc.h defines them away, as every header of ours does). Plain
   C, with C linkage. */
#ifndef WIREKIT_SURFACE_ALLOC_H
#define WIREKIT_SURFACE_ALLOC_H

#include "era_main.h"

#include <stdlib.h>

#include "era_libc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* malloc, calloc, realloc and free by other names. */
void* farmalloc(unsigned long nbytes);
void* farcalloc(unsigned long nunits, unsigned long unitsz);
void* farrealloc(void* block, unsigned long nbytes);
void farfree(void* block);
/* Memory left for allocation: the era's programs compare it against what they need, so this
   is a large figure (640 KB for coreleft, 16 MB for farcoreleft), never a measurement. */
unsigned long farcoreleft(void);
unsigned long coreleft(void);

#ifdef __cplusplus
}
#endif

#endif
