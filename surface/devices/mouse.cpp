// The software mouse driver: its functions, far-pointer blocks, and the cursor drawing.
#include "surface/devices/mouse.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

// The default arrow: '#' black outline (both masks 0), 'o' white (screen 0, cursor 1), '.'
// the screen as it is (screen 1, cursor 0). Its tip is the hot spot (0, 0).
constexpr const char* arrow[16] = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#ooooo####......", "#oo#oo#.........", "#o#.#oo#........",
    "##..#oo#........", "#....#oo#.......", ".....#oo#.......", "......##........"};

std::array<std::uint16_t, 32> arrow_image() {
  std::array<std::uint16_t, 32> image{};
  for (int row = 0; row < 16; ++row) {
    std::uint16_t screen = 0, cursor = 0;
    for (int col = 0; col < 16; ++col) {
      const auto bit = static_cast<std::uint16_t>(0x8000u >> col);  // leftmost pixel first
      if (arrow[row][col] == '.') screen |= bit;
      if (arrow[row][col] == 'o') cursor |= bit;
    }
    image[static_cast<std::size_t>(row)] = screen;
    image[static_cast<std::size_t>(row) + 16] = cursor;
  }
  return image;
}

struct Block {
  const unsigned char* base;
  std::size_t bytes;
};

// Segments handed out so far: segment 0x1000 + i stands for block i.
struct Blocks {
  std::mutex lock;
  std::vector<Block> all;
};
Blocks& blocks() {
  static Blocks b;
  return b;
}
constexpr std::uint16_t first_segment = 0x1000;

// The 32 words at segment:offset, or false when that is no block of the program's.
bool read_image(std::uint16_t segment, std::uint16_t offset, std::array<std::uint16_t, 32>& out) {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> hold(b.lock);
  if (segment < first_segment || std::size_t(segment - first_segment) >= b.all.size()) return false;
  const Block& block = b.all[segment - first_segment];
  if (std::size_t{offset} + sizeof out > block.bytes) return false;
  std::memcpy(out.data(), block.base + offset, sizeof out);
  return true;
}

}  // namespace

FarPointer far_pointer(const void* block, std::size_t bytes) {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> hold(b.lock);
  const auto* base = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < b.all.size(); ++i) {
    if (b.all[i].base == base) {
      b.all[i].bytes = bytes;
      return {static_cast<std::uint16_t>(first_segment + i), 0};
    }
  }
  if (b.all.size() >= 0x10000u - first_segment) return {0, 0};  // no segment left: none
  b.all.push_back({base, bytes});
  return {static_cast<std::uint16_t>(first_segment + b.all.size() - 1), 0};
}

const void* far_block(std::uint16_t segment, std::uint16_t offset) {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> hold(b.lock);
  if (segment < first_segment || std::size_t(segment - first_segment) >= b.all.size())
    return nullptr;
  const Block& block = b.all[segment - first_segment];
  return offset < block.bytes ? block.base + offset : nullptr;
}

MouseDriver& mouse_driver() {
  static MouseDriver driver;
  return driver;
}

void MouseDriver::set_present(bool present) {
  present_ = present;
  pointer_.reset();
  down_ = 0;
  reset();
}

// What a reset restores; the buttons held down stay down, as the hand on the mouse does.
void MouseDriver::set_screen(int width, int height) {
  screen_w_ = std::max(1, width);
  screen_h_ = std::max(1, height);
  reset();
}

// The centre of the screen of the mode, the whole of it as limits, and the arrow.
void MouseDriver::reset() {
  counter_ = -1;
  x_ = screen_w_ / 2;
  y_ = screen_h_ / 2;
  min_x_ = 0;
  max_x_ = screen_w_ - 1;
  min_y_ = 0;
  max_y_ = screen_h_ - 1;
  hot_x_ = hot_y_ = 0;
  image_ = arrow_image();
  presses_ = {};
  releases_ = {};
  mickeys_x_ = mickeys_y_ = 0;
  ++generation_;
}

void MouseDriver::clamp_position() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

// The mouse itself moved to (x, y): the motion counters take the whole move, the cursor
// follows within the limits.
void MouseDriver::move_to(int x, int y) {
  if (pointer_) {
    // In unsigned arithmetic, which wraps as the 16-bit counters do, whatever the distance.
    const unsigned dx = static_cast<unsigned>(x) - static_cast<unsigned>((*pointer_)[0]);
    const unsigned dy = static_cast<unsigned>(y) - static_cast<unsigned>((*pointer_)[1]);
    mickeys_x_ = static_cast<std::uint16_t>(mickeys_x_ + dx);
    mickeys_y_ = static_cast<std::uint16_t>(mickeys_y_ + 2u * dy);
  }
  pointer_ = {x, y};
  x_ = x;
  y_ = y;
  clamp_position();
  ++generation_;
}

void MouseDriver::set_button(int button, bool down) {
  if (button < 0 || button >= buttons) return;
  const unsigned bit = 1u << button;
  if (((down_ & bit) != 0) == down) return;  // no change: nothing to count
  down_ ^= bit;
  ButtonLog& log = (down ? presses_ : releases_)[static_cast<std::size_t>(button)];
  if (log.count < 0xFFFF) ++log.count;
  log.x = x_;
  log.y = y_;
}

void MouseDriver::pointer_moved(int x, int y) {
  if (present_ && !script_) move_to(x, y);
}

void MouseDriver::button_changed(int button, bool down) {
  if (present_ && !script_) set_button(button, down);
}

// Scripted moves start from the cursor when nothing is known of where the mouse was.
void MouseDriver::play_script() {
  if (!script_) return;
  for (const MouseEvent& e : script_->step()) {
    switch (e.kind) {
      case MouseEvent::Kind::move:
        if (!pointer_) pointer_ = {x_, y_};
        move_to(e.x, e.y);
        break;
      case MouseEvent::Kind::press: set_button(e.button, true); break;
      case MouseEvent::Kind::release: set_button(e.button, false); break;
      case MouseEvent::Kind::wait: break;
    }
  }
}

void MouseDriver::call(MouseRegisters& r) {
  // Without a mouse only the reset answers (that none is there); the others change nothing.
  if (!present_ && r.ax != 0) return;
  switch (r.ax) {
    case 0: return reset_call(r);
    case 1: return show(r);
    case 2: return hide(r);
    case 3: return status(r);
    case 4: return set_position(r);
    case 5: return press_data(r);
    case 6: return release_data(r);
    case 7: return horizontal_limits(r);
    case 8: return vertical_limits(r);
    case 9: return cursor_shape(r);
    case 10: return text_cursor(r);
    case 11: return motion(r);
    default: return;  // functions this driver does not offer
  }
}

namespace {

int as_int(std::uint16_t v) { return static_cast<std::int16_t>(v); }
std::uint16_t as_word(int v) { return static_cast<std::uint16_t>(v); }

}  // namespace

void MouseDriver::reset_call(MouseRegisters& r) {
  if (!present_) {
    r.ax = 0;
    return;
  }
  reset();
  r.ax = 0xFFFF;
  r.bx = 2;
}

void MouseDriver::show(MouseRegisters&) {
  if (counter_ < 0) ++counter_;
  ++generation_;
}

// The counter stops at the lowest 16-bit value rather than run out of int.
void MouseDriver::hide(MouseRegisters&) {
  if (counter_ > lowest_counter) --counter_;
  ++generation_;
}

void MouseDriver::status(MouseRegisters& r) {
  play_script();
  r.bx = as_word(static_cast<int>(down_));
  r.cx = as_word(x_);
  r.dx = as_word(y_);
}

void MouseDriver::set_position(MouseRegisters& r) {
  x_ = as_int(r.cx);
  y_ = as_int(r.dx);
  clamp_position();
  pointer_ = {x_, y_};  // the backend puts the pointer there
  ++program_moves_;
  ++generation_;
}

// Functions 5 and 6: the count for the button in bx since the last call, and where the last
// one was; the count starts again. A button number the driver does not have gives 0 presses
// at the cursor.
void MouseDriver::button_data(MouseRegisters& r, std::array<ButtonLog, buttons>& logs) {
  play_script();
  const int button = r.bx;
  r.ax = as_word(static_cast<int>(down_));
  if (button >= buttons) {
    r.bx = 0;
    r.cx = as_word(x_);
    r.dx = as_word(y_);
    return;
  }
  ButtonLog& log = logs[static_cast<std::size_t>(button)];
  r.bx = log.count;
  r.cx = as_word(log.x);
  r.dx = as_word(log.y);
  log.count = 0;
}

void MouseDriver::press_data(MouseRegisters& r) { button_data(r, presses_); }
void MouseDriver::release_data(MouseRegisters& r) { button_data(r, releases_); }

void MouseDriver::horizontal_limits(MouseRegisters& r) {
  min_x_ = std::min(as_int(r.cx), as_int(r.dx));
  max_x_ = std::max(as_int(r.cx), as_int(r.dx));
  clamp_position();
  ++generation_;
}

void MouseDriver::vertical_limits(MouseRegisters& r) {
  min_y_ = std::min(as_int(r.cx), as_int(r.dx));
  max_y_ = std::max(as_int(r.cx), as_int(r.dx));
  clamp_position();
  ++generation_;
}

// A segment that names no block of the program's leaves the cursor as it was.
void MouseDriver::cursor_shape(MouseRegisters& r) {
  std::array<std::uint16_t, 32> image{};
  if (!read_image(r.es, r.dx, image)) return;
  image_ = image;
  hot_x_ = std::clamp(as_int(r.bx), -16, 16);
  hot_y_ = std::clamp(as_int(r.cx), -16, 16);
  ++generation_;
}

// The text-mode cursor: there is no text mode to show it in.
void MouseDriver::text_cursor(MouseRegisters&) {}

void MouseDriver::motion(MouseRegisters& r) {
  play_script();
  r.cx = mickeys_x_;
  r.dx = mickeys_y_;
  mickeys_x_ = mickeys_y_ = 0;
}

void MouseDriver::draw_cursor(const Screen& screen, std::span<std::uint8_t> rgb,
                              int bytes_per_pixel) const {
  if (bytes_per_pixel != 3 && bytes_per_pixel != 4) return;
  const auto bytes = static_cast<std::size_t>(bytes_per_pixel);
  // The driver's cursor of graphics modes; text mode shows none.
  if (!visible() || screen.shows_text() || rgb.size() < screen.frame_bytes() / 3 * bytes) return;
  const int w = screen.page_width(), h = screen.page_height();
  const auto shown = screen.shown_pixels();
  const int left = x_ - hot_x_, top = y_ - hot_y_;
  for (int row = 0; row < size; ++row) {
    const int y = top + row;
    if (y < 0 || y >= h) continue;
    const std::uint16_t screen_mask = image_[static_cast<std::size_t>(row)];
    const std::uint16_t cursor_mask = image_[static_cast<std::size_t>(row) + 16];
    for (int col = 0; col < size; ++col) {
      const int x = left + col;
      if (x < 0 || x >= w) continue;
      const unsigned bit = 0x8000u >> col;
      const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(x);
      int index = shown[at];
      if ((screen_mask & bit) == 0) index = 0;
      if ((cursor_mask & bit) != 0) index ^= 15;
      const Rgb8 c = screen.shown_colour(index);
      std::uint8_t* p = rgb.data() + at * bytes;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
}

}  // namespace wirekit::surface
