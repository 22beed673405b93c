// The software mouse driver: its functions, far-pointer blocks, and the cursor drawing.
#include "surface/mouse.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "surface/screen.h"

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

MouseDriver& mouse_driver() {
  static MouseDriver driver;
  return driver;
}

void MouseDriver::set_present(bool present) {
  present_ = present;
  reset();
}

void MouseDriver::reset() {
  counter_ = -1;
  x_ = 320;
  y_ = 240;
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 479;
  hot_x_ = hot_y_ = 0;
  image_ = arrow_image();
  ++generation_;
}

void MouseDriver::clamp_position() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::pointer_moved(int x, int y) {
  if (!present_) return;
  x_ = x;
  y_ = y;
  clamp_position();
  ++generation_;
}

void MouseDriver::call(MouseRegisters& r) {
  const auto as_int = [](std::uint16_t v) { return int{static_cast<std::int16_t>(v)}; };
  switch (r.ax) {
    case 0:  // reset: status and buttons
      if (!present_) {
        r.ax = 0;
        return;
      }
      reset();
      r.ax = 0xFFFF;
      r.bx = 2;
      return;
    default:
      break;
  }
  if (!present_) return;  // without a mouse the other functions change nothing
  switch (r.ax) {
    case 1:
      if (counter_ < 0) ++counter_;
      break;
    case 2:
      --counter_;
      break;
    case 4:
      x_ = as_int(r.cx);
      y_ = as_int(r.dx);
      clamp_position();
      ++program_moves_;
      break;
    case 7:
      min_x_ = std::min(as_int(r.cx), as_int(r.dx));
      max_x_ = std::max(as_int(r.cx), as_int(r.dx));
      clamp_position();
      break;
    case 8:
      min_y_ = std::min(as_int(r.cx), as_int(r.dx));
      max_y_ = std::max(as_int(r.cx), as_int(r.dx));
      clamp_position();
      break;
    case 9: {
      std::array<std::uint16_t, 32> image{};
      if (!read_image(r.es, r.dx, image)) return;  // not a block of the program's: ignored
      image_ = image;
      hot_x_ = std::clamp(as_int(r.bx), -16, 16);
      hot_y_ = std::clamp(as_int(r.cx), -16, 16);
      break;
    }
    default:
      return;  // functions this driver does not offer do nothing
  }
  ++generation_;
}

void MouseDriver::draw_cursor(const Screen& screen, std::span<std::uint8_t> rgb) const {
  if (!visible() || rgb.size() < Screen::rgb_bytes) return;
  const int left = x_ - hot_x_, top = y_ - hot_y_;
  for (int row = 0; row < size; ++row) {
    const int y = top + row;
    if (y < 0 || y >= Screen::height) continue;
    const std::uint16_t screen_mask = image_[static_cast<std::size_t>(row)];
    const std::uint16_t cursor_mask = image_[static_cast<std::size_t>(row) + 16];
    for (int col = 0; col < size; ++col) {
      const int x = left + col;
      if (x < 0 || x >= Screen::width) continue;
      const unsigned bit = 0x8000u >> col;
      int index = screen.pixel(x, y);
      if ((screen_mask & bit) == 0) index = 0;
      if ((cursor_mask & bit) != 0) index ^= 15;
      const Rgb8 c = screen.shown_colour(index);
      std::uint8_t* p = rgb.data() + (std::size_t(y) * Screen::width + std::size_t(x)) * 3;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
}

}  // namespace wirekit::surface
