// int86 and int86x: interrupt 0x33 made as a call of the software mouse driver; far pointers
// of the program's blocks and of text memory.
#include "surface/interrupts.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "surface/devices/mouse.h"
#include "surface/session/session.h"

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
