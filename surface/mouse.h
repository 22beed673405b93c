// A software mouse driver in place of the DOS driver behind interrupt 0x33: functions 0 (reset),
// 1 (show), 2 (hide), 4 (set position), 7 and 8 (limits) and 9 (graphics cursor shape).
// The window backend makes a mouse present and feeds it pointer motion; the cursor is drawn
// over the screen when it is shown, never into the program's pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace wirekit::surface {

class Screen;

// The registers of one driver call: ax holds the function going in and the status coming out.
struct MouseRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0;
};

// A segment and offset that stand for a block of the program's memory, as DOS programs take
// them from a far pointer. Made by far_pointer; function 9 reads the cursor image through it.
struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// Registers `bytes` bytes at `block` and returns a segment:offset for its first byte. The block
// must stay alive while the segment is used; the same block always gets the same segment.
FarPointer far_pointer(const void* block, std::size_t bytes);
template <class T, std::size_t N>
FarPointer far_pointer(const T (&block)[N]) {
  return far_pointer(block, sizeof block);
}

class MouseDriver {
 public:
  static constexpr int size = 16;  // the cursor is 16 x 16

  // One driver call, as interrupt 0x33 would make it.
  void call(MouseRegisters& r);

  // What the platform layer tells the driver: whether a mouse is there, where the pointer went
  // (in screen pixels; clamped to the limits).
  void set_present(bool present);
  bool present() const { return present_; }
  void pointer_moved(int x, int y);

  bool visible() const { return present_ && counter_ == 0; }
  int x() const { return x_; }
  int y() const { return y_; }
  int hot_x() const { return hot_x_; }
  int hot_y() const { return hot_y_; }
  int show_counter() const { return counter_; }
  std::array<int, 4> limits() const { return {min_x_, max_x_, min_y_, max_y_}; }
  const std::array<std::uint16_t, 32>& image() const { return image_; }
  // Counts changes to what the cursor looks like or where it is, and moves asked for by the
  // program (function 4), so that backends know to redraw it and to move the pointer.
  std::uint64_t generation() const { return generation_; }
  std::uint64_t program_moves() const { return program_moves_; }

  // The cursor over the frame `rgb` (as Screen::resolve writes it) of `screen`: each pixel's
  // colour index ANDed with the screen mask and XORed with the cursor mask, all four planes.
  void draw_cursor(const Screen& screen, std::span<std::uint8_t> rgb) const;

 private:
  void reset();
  void clamp_position();

  bool present_ = false;
  int counter_ = -1;  // the cursor shows while it is 0
  int x_ = 320, y_ = 240;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 479;
  int hot_x_ = 0, hot_y_ = 0;
  std::array<std::uint16_t, 32> image_{};  // 16 words of screen mask, 16 of cursor mask
  std::uint64_t generation_ = 0;
  std::uint64_t program_moves_ = 0;
};

// The one driver of the process.
MouseDriver& mouse_driver();

}  // namespace wirekit::surface
