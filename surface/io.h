/* <io.h> of the era: file calls on handles. The system has most of them under the same names
   and brings them in here (<unistd.h>, <fcntl.h>, <sys/stat.h>: open, creat, close, read,
   write, lseek, access, chmod, dup, dup2, isatty, unlink); this header adds those it lacks
   (filelength, eof, tell, chsize, setmode) and the era's O_BINARY and O_TEXT, which are 0:
   files have no text mode here, every byte reads as written. Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_IO_H
#define WIREKIT_SURFACE_IO_H

#include "era_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "era_libc.h"

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_TEXT
#define O_TEXT 0
#endif
#ifndef S_IREAD
#define S_IREAD S_IRUSR
#endif
#ifndef S_IWRITE
#define S_IWRITE S_IWUSR
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Each returns -1 and sets errno for a handle that is not open. */
long filelength(int handle);  /* the length in bytes; the position stays */
int eof(int handle);          /* 1 at the end of the file, 0 before it */
long tell(int handle);        /* the position from the start */
int chsize(int handle, long size);  /* cuts or extends (with zeros) the file; 0 on success */
/* Binary or text: the same here. Returns the mode before (O_BINARY). */
int setmode(int handle, int amode);

#ifdef __cplusplus
}
#endif

#endif
