/* <process.h> of the era: ending and starting programs. The system has exit, abort and system
   (<stdlib.h>), the exec family, getpid and _exit (<unistd.h>) under the same names, brought in
   here; this header adds the spawn calls, which run a program and come back. Plain C, with C
   linkage. */
#ifndef WIREKIT_SURFACE_PROCESS_H
#define WIREKIT_SURFACE_PROCESS_H

#include "era_main.h"

#include <unistd.h>

#include "era_libc.h"

#define P_WAIT 0    /* run it and wait: spawn returns its exit status */
#define P_NOWAIT 1  /* leave it running: spawn returns its process id */
#define P_OVERLAY 2 /* replace this program with it, as exec does */

#ifdef __cplusplus
extern "C" {
#endif

/* Runs `path` (the p forms look it up along PATH) with the arguments from arg0 on, ending with
   a null pointer, or those of `argv`. What this program printed is flushed first. -1 and errno
   when it cannot start (always in the browser, which starts no programs) or for another mode;
   a program ended by a signal gives 128 and the signal. */
int spawnl(int mode, const char* path, const char* arg0, ...);
int spawnlp(int mode, const char* path, const char* arg0, ...);
int spawnv(int mode, const char* path, char* const argv[]);
int spawnvp(int mode, const char* path, char* const argv[]);

#ifdef __cplusplus
}
#endif

#endif
