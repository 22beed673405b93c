/* Software interrupts as programs of the era made them from <dos.h>: int86 and int86x with the
   register sets union REGS and struct SREGS. Interrupt 0x33 (51) goes to the software mouse
   driver, with every function it has; any other interrupt returns at once with the carry flag
   set and changes nothing, registers included. Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_INTERRUPTS_H
#define WIREKIT_SURFACE_INTERRUPTS_H

#include "era_main.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 16-bit registers, and their bytes: al is the low byte of ax, ah the high one. */
struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  struct WORDREGS x;
  struct BYTEREGS h;
};
struct SREGS {
  unsigned short es, cs, ss, ds;
};

/* Makes interrupt `intno` with `inregs`, writes the registers after it into `outregs` (which
   may be `inregs`) and returns ax. x.cflag is 0 after a call the interrupt served, non-zero
   after one it does not serve; null register sets are refused the same way. */
int int86(int intno, union REGS* inregs, union REGS* outregs);
/* As int86, with es and ds from `segregs`, written back after the call. */
int int86x(int intno, union REGS* inregs, union REGS* outregs, struct SREGS* segregs);
/* The segment registers now: all 0, as there are no segments here. */
void segread(struct SREGS* segregs);

/* The segment and offset that stand for a block of the program's memory, as the mouse
   driver's function 9 reads a cursor image (64 bytes) through es:dx; for a pointer into text
   memory, its segment 0xB800 and offset there. */
unsigned short wirekit_fp_seg(const void* block);
unsigned short wirekit_fp_off(const void* block);
#define FP_SEG(p) wirekit_fp_seg(p)
#define FP_OFF(p) wirekit_fp_off(p)

/* The memory at segment:offset. Text memory (segment 0xB800, and 0xB000 of the monochrome
   adapter, both showing the text screen whatever the mode): cell (x, y) of an 80-column mode
   is the character at offset (y * 80 + x) * 2 and its attribute at the byte after; what the
   program writes there shows at its next key wait, delay or console call. Write it as bytes
   (char) or 16-bit words (unsigned short, attribute in the high byte): int is wider here than
   on the era's machines. A segment FP_SEG gave: that block again. Any other: memory of 64 KB
   from that offset that nothing reads or shows. */
void* wirekit_mk_fp(unsigned segment, unsigned offset);
#define MK_FP(seg, off) wirekit_mk_fp((unsigned)(seg), (unsigned)(off))

#ifdef __cplusplus
}
#endif

#endif
