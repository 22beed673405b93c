// int86 and int86x (interrupt 0x33 made as a call of the software mouse driver, 0x16 of the
// BIOS keyboard, 0x1A of its clock), the vectors of getvect and setvect, the ports, and far
// pointers of the program's blocks and of text memory.
#include "surface/interrupts.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "surface/bios.h"
#include "surface/devices/mouse.h"
#include "surface/session/interrupts.h"
#include "surface/session/session.h"

namespace {

using wirekit::surface::MouseRegisters;

constexpr int mouse_interrupt = 0x33, keyboard_interrupt = 0x16, clock_interrupt = 0x1A;
constexpr unsigned short zero_flag = 0x40;
// The size of the cursor image that function 9 reads.
constexpr std::size_t cursor_image_bytes = 64;

// Register sets are copied as bytes, whichever member of the union the program wrote.
WORDREGS words_of(const REGS& regs) {
  WORDREGS w;
  std::memcpy(&w, &regs, sizeof w);
  return w;
}

void store(REGS& regs, const WORDREGS& w) { std::memcpy(&regs, &w, sizeof w); }

// The BIOS keyboard, as bioskey serves it: ah 0 (or 0x10) takes a key into ax, 1 (0x11) sets
// the zero flag when none waits and gives the waiting one in ax otherwise, 2 (0x12) gives the
// shift state in al. False for another function.
bool keyboard_service(WORDREGS& w) {
  const int function = w.ax >> 8;
  if (function == 0x00 || function == 0x10) {
    w.ax = static_cast<unsigned short>(bioskey(0));
  } else if (function == 0x01 || function == 0x11) {
    const int key = bioskey(1);
    w.flags = static_cast<unsigned short>(key == 0 ? w.flags | zero_flag : w.flags & ~zero_flag);
    if (key != 0) w.ax = static_cast<unsigned short>(key);
  } else if (function == 0x02 || function == 0x12) {
    w.ax = static_cast<unsigned short>((w.ax & 0xFF00) | (bioskey(2) & 0xFF));
  } else {
    return false;
  }
  return true;
}

// The BIOS clock: ah 0 gives the ticks since midnight in cx (high) and dx (low), al 0 (no
// midnight passed since the last read is reported).
bool clock_service(WORDREGS& w) {
  if ((w.ax >> 8) != 0) return false;
  const auto ticks = static_cast<unsigned long>(biostime(0, 0));
  w.cx = static_cast<unsigned short>(ticks >> 16);
  w.dx = static_cast<unsigned short>(ticks & 0xFFFF);
  w.ax = 0;
  return true;
}

// What an interrupt that is not served gives: the registers as they went in, carry set.
int refuse(const WORDREGS& in, REGS* inregs, REGS* outregs) {
  WORDREGS out = words_of(*outregs);
  if (outregs != inregs) out = in;  // the registers go through unchanged
  out.cflag = 1;
  store(*outregs, out);
  return out.ax;
}

int serve(int intno, REGS* inregs, REGS* outregs, SREGS* segregs) {
  if (inregs == nullptr || outregs == nullptr) return 0;
  WORDREGS w = words_of(*inregs);
  if (intno == keyboard_interrupt || intno == clock_interrupt) {
    if (!(intno == keyboard_interrupt ? keyboard_service(w) : clock_service(w)))
      return refuse(w, inregs, outregs);
    w.cflag = 0;
    store(*outregs, w);
    return w.ax;
  }
  if (intno != mouse_interrupt) return refuse(w, inregs, outregs);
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
  return serve(intno, inregs, outregs, nullptr);
}

int int86x(int intno, REGS* inregs, REGS* outregs, SREGS* segregs) {
  return serve(intno, inregs, outregs, segregs);
}

void segread(SREGS* segregs) {
  if (segregs != nullptr) *segregs = SREGS{0, 0, 0, 0};
}

namespace {

constexpr unsigned text_segment = 0xB800;
constexpr unsigned long mono_start = 0xB0000, colour_start = 0xB8000, video_end = 0xC0000;

// The offset of `p` in text memory, if it points there.
std::optional<std::size_t> text_offset(const void* p) {
  const auto memory = std::as_const(wirekit::surface::session().screen.text()).memory();
  const auto* byte = static_cast<const std::uint8_t*>(p);
  if (byte < memory.data() || byte >= memory.data() + memory.size()) return std::nullopt;
  return std::size_t(byte - memory.data());
}

}  // namespace

unsigned short wirekit_fp_seg(const void* block) {
  if (const auto at = text_offset(block); at && *at <= 0xFFFF) return text_segment;
  return wirekit::surface::far_pointer(block, cursor_image_bytes).segment;
}

unsigned short wirekit_fp_off(const void* block) {
  if (const auto at = text_offset(block); at && *at <= 0xFFFF)
    return static_cast<unsigned short>(*at);
  return wirekit::surface::far_pointer(block, cursor_image_bytes).offset;
}

void* wirekit_mk_fp(unsigned segment, unsigned offset) {
  const unsigned long linear = (segment & 0xFFFFul) * 16 + (offset & 0xFFFFul);
  if (linear >= mono_start && linear < video_end) {
    // Both adapters' segments show the one text screen; each reaches 32 KB from its start.
    const unsigned long start = linear >= colour_start ? colour_start : mono_start;
    return wirekit::surface::console().video_memory() + (linear - start);
  }
  const auto seg = static_cast<std::uint16_t>(segment), off = static_cast<std::uint16_t>(offset);
  if (const void* block = wirekit::surface::far_block(seg, off)) return const_cast<void*>(block);
  // Memory of the program's own that stands for the rest: a whole segment from any offset.
  static std::vector<unsigned char> elsewhere(0x20000);
  return elsewhere.data() + off;
}

// --- Vectors ---------------------------------------------------------------------------------

namespace {

using wirekit::surface::interrupts;
using wirekit::surface::session;

void install(int interruptno, wirekit::surface::Vector handler) {
  interrupts().set(interruptno, handler);
  session().vectors_changed();
}

}  // namespace

wirekit_handler wirekit_getvect(int interruptno) {
  const wirekit::surface::Vector v = interrupts().get(interruptno);
  return v.plain != nullptr ? v.plain : reinterpret_cast<wirekit_handler>(v.any);
}

void wirekit_setvect(int interruptno, wirekit_handler isr) { install(interruptno, {isr, nullptr}); }

void wirekit_getvect_both(int interruptno, wirekit_handler* plain, wirekit_handler_any* any) {
  const wirekit::surface::Vector v = interrupts().get(interruptno);
  if (plain != nullptr) *plain = v.plain;
  if (any != nullptr) *any = v.any;
}

void wirekit_setvect_both(int interruptno, wirekit_handler plain, wirekit_handler_any any) {
  install(interruptno, {plain, any});
}

void disable(void) { interrupts().set_enabled(false); }

void enable(void) {
  interrupts().set_enabled(true);
  session().dispatch();  // what waited runs now
}

// --- Ports -----------------------------------------------------------------------------------

unsigned char inportb(int portid) { return session().in_port(portid); }

void outportb(int portid, unsigned char value) { session().out_port(portid, value); }

int inport(int portid) {
  const int low = session().in_port(portid);
  return low | session().in_port(portid + 1) << 8;
}

void outport(int portid, int value) {
  session().out_port(portid, static_cast<unsigned char>(value & 0xFF));
  session().out_port(portid + 1, static_cast<unsigned char>((value >> 8) & 0xFF));
}
