/* Interrupts and ports as programs of the era used them from <dos.h>: int86 and int86x with
   the register sets union REGS and struct SREGS (interrupt 0x33 (51) goes to the software mouse
   driver, with every function it has; 0x16 to the BIOS keyboard and 0x1A to its clock; any
   other interrupt returns at once with the carry flag set and changes nothing, registers
   included); getvect and setvect with the interrupt keyword, for the keyboard's (9) and the
   timer's (8 and 0x1C) interrupts; disable and enable; inportb, outportb, inport and outport;
   and far pointers (FP_SEG, FP_OFF, MK_FP). Plain C, with C linkage. */
#ifndef WIREKIT_SURFACE_INTERRUPTS_H
#define WIREKIT_SURFACE_INTERRUPTS_H

#include "era_main.h"
#include "era_libc.h"

/* The era's compilers made a function declared interrupt save the registers and return from
   the interrupt; here a handler is a plain function. */
#ifndef interrupt
#define interrupt
#endif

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

/* Hardware interrupts reach the handlers that setvect installs when the program passes a
   polling point (kbhit, getch, bioskey, delay, sleep, a drawing call, a read of the keyboard's
   port), not at any instruction: a loop that waits for a handler's work and calls nothing of
   ours never sees it. Vector 9 is called once for each make and break code of the keyboard,
   which inportb(0x60) then gives (a release is the make code | 0x80); vector 8 at every tick
   of the timer, about 18.2 a second, and the BIOS's handler there calls vector 0x1C. Keys reach
   getch and bioskey whether or not a keyboard handler calls the one it replaced. Before setvect,
   getvect gives the BIOS's handlers, which a program's handler may call; other vectors hold a
   handler that returns at once. */
typedef void (*wirekit_handler)(void);
wirekit_handler wirekit_getvect(int interruptno);
void wirekit_setvect(int interruptno, wirekit_handler isr);
/* While disabled, interrupts wait, to run at the first polling point after enable(). */
void disable(void);
void enable(void);

/* Ports: 0x60 the keyboard's last make or break code (reading it outside a handler is a polling
   point), 0x64 the keyboard controller's status (bit 0: a code waits), 0x42 and 0x43 the
   timer's channel 2 and 0x61 the speaker's gate (bits 0 and 1 both set sound the speaker at
   1,193,182 Hz / the divisor written to 0x42, as sound() does), 0x3DA and 0x3BA the display's
   status (the retrace bit set at every other read). Other ports read 0xFF and ignore what is
   written. inport and outport take the byte at the port and the one after it, as a 16-bit
   access did. */
unsigned char inportb(int portid);
void outportb(int portid, unsigned char value);
int inport(int portid);
void outport(int portid, int value);

#ifdef __cplusplus
}

/* In C++ the era's handlers were declared (...): both kinds install, and getvect gives a
   handler that either kind of pointer takes. */
typedef void (*wirekit_handler_any)(...);
extern "C" void wirekit_getvect_both(int interruptno, wirekit_handler* plain,
                                     wirekit_handler_any* any);
extern "C" void wirekit_setvect_both(int interruptno, wirekit_handler plain,
                                     wirekit_handler_any any);
struct wirekit_vector {
  wirekit_handler plain;
  wirekit_handler_any any;
  operator wirekit_handler() const {
    return plain != 0 ? plain : reinterpret_cast<wirekit_handler>(any);
  }
  operator wirekit_handler_any() const {
    return any != 0 ? any : reinterpret_cast<wirekit_handler_any>(plain);
  }
  /* Whether the vector holds that handler (getvect(9) != handler). */
  bool operator==(wirekit_handler h) const { return static_cast<wirekit_handler>(*this) == h; }
  bool operator==(wirekit_handler_any h) const {
    return static_cast<wirekit_handler_any>(*this) == h;
  }
};
inline wirekit_vector getvect(int interruptno) {
  wirekit_vector v;
  wirekit_getvect_both(interruptno, &v.plain, &v.any);
  return v;
}
inline void setvect(int interruptno, wirekit_handler isr) {
  wirekit_setvect_both(interruptno, isr, 0);
}
inline void setvect(int interruptno, wirekit_handler_any isr) {
  wirekit_setvect_both(interruptno, 0, isr);
}
inline void setvect(int interruptno, wirekit_vector isr) {
  wirekit_setvect_both(interruptno, isr.plain, isr.any);
}
#else
#define getvect(interruptno) wirekit_getvect(interruptno)
#define setvect(interruptno, isr) wirekit_setvect((interruptno), (isr))
#endif

#endif
