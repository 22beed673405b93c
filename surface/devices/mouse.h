// A software mouse driver in place of the DOS driver behind interrupt 0x33: functions 0 (reset),
// 1 (show), 2 (hide), 3 (position and buttons), 4 (set position), 5 and 6 (press and release
// counts), 7 and 8 (limits), 9 (graphics cursor shape), 10 (text cursor: nothing in graphics)
// and 11 (motion counters). The window backend makes a mouse present and feeds it pointer
// motion and buttons, or a WIREKIT_MOUSE script does; the cursor is drawn over the screen when
// it is shown, never into the program's pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "surface/devices/mousescript.h"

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
// The block that far_pointer gave `segment` for, at `offset`; null for any other segment or an
// offset past the block's end.
const void* far_block(std::uint16_t segment, std::uint16_t offset);

class MouseDriver {
 public:
  static constexpr int size = 16;   // the cursor is 16 x 16
  static constexpr int buttons = 3;  // 0 left, 1 right, 2 middle

  // One driver call, as interrupt 0x33 would make it: the function number in ax picks one
  // member function each. Numbers past 11 change nothing.
  void call(MouseRegisters& r);

  // What the platform layer tells the driver: whether a mouse is there, where the pointer went
  // (in screen pixels; the cursor is clamped to the limits) and which buttons went down or up.
  // While a script drives the mouse these reports are ignored.
  void set_present(bool present);
  // The size of the graphics mode, as the driver finds it at a reset: a reset centres the
  // cursor and limits it to that screen. Resets the driver.
  void set_screen(int width, int height);
  bool present() const { return present_; }
  void pointer_moved(int x, int y);
  void button_changed(int button, bool down);
  // A script that stands in for the mouse from now on (none: the backend's mouse again); it
  // plays one step each time the program reads the mouse (functions 3, 5, 6 and 11).
  void use_script(std::optional<MouseScript> script) { script_ = std::move(script); }
  bool scripted() const { return script_.has_value(); }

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

  // The cursor over the frame `rgb` (as Screen::resolve writes it, or with 4 bytes a pixel as
  // Screen::resolve_rgba does) of `screen`: each pixel's colour index ANDed with the screen mask
  // and XORed with the cursor mask, all four planes.
  void draw_cursor(const Screen& screen, std::span<std::uint8_t> rgb,
                   int bytes_per_pixel = 3) const;

 private:
  struct ButtonLog {
    std::uint16_t count = 0;  // since the program last asked; stops at 0xFFFF
    int x = 0, y = 0;         // where the last one happened
  };

  void reset();
  void clamp_position();
  void move_to(int x, int y);
  void set_button(int button, bool down);
  void play_script();
  // The driver's functions, one per number.
  void reset_call(MouseRegisters& r);
  void show(MouseRegisters& r);
  void hide(MouseRegisters& r);
  void status(MouseRegisters& r);
  void set_position(MouseRegisters& r);
  void press_data(MouseRegisters& r);
  void release_data(MouseRegisters& r);
  void horizontal_limits(MouseRegisters& r);
  void vertical_limits(MouseRegisters& r);
  void cursor_shape(MouseRegisters& r);
  void text_cursor(MouseRegisters& r);
  void motion(MouseRegisters& r);
  void button_data(MouseRegisters& r, std::array<ButtonLog, buttons>& logs);

  static constexpr int lowest_counter = -32768;
  bool present_ = false;
  int counter_ = -1;  // the cursor shows while it is 0; never below lowest_counter
  int screen_w_ = 640, screen_h_ = 480;
  int x_ = 320, y_ = 240;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 479;
  int hot_x_ = 0, hot_y_ = 0;
  std::array<std::uint16_t, 32> image_{};  // 16 words of screen mask, 16 of cursor mask
  std::uint64_t generation_ = 0;
  std::uint64_t program_moves_ = 0;
  unsigned down_ = 0;  // bit 0 left, bit 1 right, bit 2 middle
  std::array<ButtonLog, buttons> presses_{}, releases_{};
  // Motion since the program last asked, in mickeys (8 per 8 pixels across, 16 per 8 down),
  // kept as the driver's 16-bit counters that wrap; and where the pointer was last, unclamped.
  std::uint16_t mickeys_x_ = 0, mickeys_y_ = 0;
  std::optional<std::array<int, 2>> pointer_;
  std::optional<MouseScript> script_;
};

// The one driver of the process.
MouseDriver& mouse_driver();

}  // namespace wirekit::surface
