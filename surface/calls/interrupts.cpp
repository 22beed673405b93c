// int86 and int86x: interrupt 0x33 made as a call of the software mouse driver.
#include "surface/interrupts.h"

#include <cstring>

#include "surface/devices/mouse.h"

namespace {

using wirekit::surface::MouseRegisters;

constexpr int mouse_interrupt = 0x33;
// The size of the cursor image that function 9 reads.
constexpr std::size_t cursor_image_bytes = 64;

// Register sets are copied as bytes, whichever member of the union the program wrote.
WORDREGS words_of(const REGS& regs) {
  WORDREGS w;
  std::memcpy(&w, &regs, sizeof w);
  return w;
}

void store(REGS& regs, const WORDREGS& w) { std::memcpy(&regs, &w, sizeof w); }

int interrupt(int intno, REGS* inregs, REGS* outregs, SREGS* segregs) {
  if (inregs == nullptr || outregs == nullptr) return 0;
  WORDREGS w = words_of(*inregs);
  if (intno != mouse_interrupt) {
    WORDREGS out = words_of(*outregs);
    if (outregs != inregs) out = w;  // the registers go through unchanged
    out.cflag = 1;
    store(*outregs, out);
    return out.ax;
  }
  MouseRegisters r;
  r.ax = w.ax;
  r.bx = w.bx;
  r.cx = w.cx;
  r.dx = w.dx;
  r.es = segregs != nullptr ? segregs->es : 0;
  wirekit::surface::mouse_driver().call(r);
  w.ax = r.ax;
  w.bx = r.bx;
  w.cx = r.cx;
  w.dx = r.dx;
  w.cflag = 0;
  store(*outregs, w);
  if (segregs != nullptr) segregs->es = r.es;
  return w.ax;
}

}  // namespace

int int86(int intno, REGS* inregs, REGS* outregs) {
  return interrupt(intno, inregs, outregs, nullptr);
}

int int86x(int intno, REGS* inregs, REGS* outregs, SREGS* segregs) {
  return interrupt(intno, inregs, outregs, segregs);
}

void segread(SREGS* segregs) {
  if (segregs != nullptr) *segregs = SREGS{0, 0, 0, 0};
}

unsigned short wirekit_fp_seg(const void* block) {
  return wirekit::surface::far_pointer(block, cursor_image_bytes).segment;
}

unsigned short wirekit_fp_off(const void* block) {
  return wirekit::surface::far_pointer(block, cursor_image_bytes).offset;
}
