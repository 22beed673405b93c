/* One of the era's headers included alone (ALONE_<name> says which), with what a program takes
   from it: compiled as C and as C++ to show that each header stands by itself and defines the
   far keywords away. Compiled only; the calls are tested elsewhere. */
#if defined(ALONE_graphics)
#include <graphics.h>
#define USE() (delay(0), getmaxx() < 0) /* delay, without dos.h */
#elif defined(ALONE_conio)
#include <conio.h>
#define USE() (kbhit() < 0 || random(2) < 0)
#elif defined(ALONE_dos)
#include <dos.h>
#define USE() (sleep(0) != 0 || inportb(0x61) > 255)
#elif defined(ALONE_bios)
#include <bios.h>
#define USE() (bioskey(_KEYBRD_READY) < 0)
#elif defined(ALONE_io)
#include <io.h>
#define USE() (filelength(-1) != -1 || eof(-1) != -1 || (O_BINARY | O_TEXT) != 0)
#elif defined(ALONE_process)
#include <process.h>
#define USE() (P_WAIT != 0)
#elif defined(ALONE_alloc)
#include <alloc.h>
#define USE() (coreleft() == 0)
#elif defined(ALONE_interrupts)
#include <interrupts.h>
static void interrupt handler(
#ifdef __cplusplus
    ...
#else
    void
#endif
) {}
#define USE() (disable(), enable(), getvect(9) == handler)
#elif defined(ALONE_era_libc)
#include <era_libc.h>
#define USE() (itoa(1, buffer, 10) != buffer || CLK_TCK != CLOCKS_PER_SEC || flushall() < 0)
#elif defined(ALONE_frame)
#include <frame.h>
#define USE() (beginframe(), endframe(), 0)
#endif

static char buffer[20];

int main(void) {
  char far* near_one = buffer;
  char huge* other = buffer;
  (void)near_one;
  (void)other;
  return USE() ? 1 : 0;
}
