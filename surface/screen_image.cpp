// Images of the screen model: blocks laid out as the VGA driver of the era kept them, a 16-bit
// width and height (low byte first) followed, row by row, by four bit planes of the row, each
// one bit per pixel with the leftmost pixel in the high bit and padded to whole bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "surface/screen.h"

namespace wirekit::surface {
namespace {

int as16(int v) { return static_cast<std::int16_t>(v); }

std::size_t plane_bytes(int w) { return (std::size_t(w) + 7) / 8; }
std::size_t block_bytes(int w, int h) { return 4 + std::size_t(h) * 4 * plane_bytes(w); }

}  // namespace

std::size_t Screen::image_bytes(int left, int top, int right, int bottom) {
  return block_bytes(std::abs(as16(right) - as16(left)) + 1,
                     std::abs(as16(bottom) - as16(top)) + 1);
}

Outcome Screen::get_image(int left, int top, int right, int bottom, void* block,
                          std::size_t* pixels) {
  *pixels = 0;
  const int l = std::min(as16(left), as16(right)), t = std::min(as16(top), as16(bottom));
  const int w = std::abs(as16(right) - as16(left)) + 1, h = std::abs(as16(bottom) - as16(top)) + 1;
  // The header holds 16-bit sizes; a 65,536-pixel row would not fit in it.
  if (block == nullptr || w > 0xFFFF || h > 0xFFFF || block_bytes(w, h) > max_image_bytes)
    return Outcome::bad_argument;
  auto* out = static_cast<std::uint8_t*>(block);
  out[0] = static_cast<std::uint8_t>(w & 0xFF);
  out[1] = static_cast<std::uint8_t>(w >> 8);
  out[2] = static_cast<std::uint8_t>(h & 0xFF);
  out[3] = static_cast<std::uint8_t>(h >> 8);
  const std::size_t pb = plane_bytes(w);
  std::uint8_t* p = out + 4;
  for (int y = 0; y < h; ++y, p += 4 * pb) {
    std::memset(p, 0, 4 * pb);
    for (int x = 0; x < w; ++x) {
      const unsigned v = get_pixel(l + x, t + y);
      const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
      for (unsigned plane = 0; plane < 4; ++plane)
        if ((v >> plane) & 1u) p[plane * pb + std::size_t(x) / 8] |= bit;
    }
  }
  *pixels = std::size_t(w) * std::size_t(h);
  return Outcome::ok;
}

Outcome Screen::put_image(int left, int top, const void* block, int op, std::size_t* pixels) {
  *pixels = 0;
  if (block == nullptr || op < 0 || op > 4) return Outcome::bad_argument;
  const auto* in = static_cast<const std::uint8_t*>(block);
  const int w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
  if (w == 0 || h == 0 || block_bytes(w, h) > max_image_bytes) return Outcome::bad_argument;
  const Box clip = clip_box();
  const int ox = viewport_.left + as16(left), oy = viewport_.top + as16(top);
  const std::size_t pb = plane_bytes(w);
  const std::uint8_t* p = in + 4;
  for (int y = 0; y < h; ++y, p += 4 * pb) {
    const int ay = oy + y;
    if (ay < clip.top || ay > clip.bottom) continue;
    for (int x = 0; x < w; ++x) {
      const int ax = ox + x;
      if (ax < clip.left || ax > clip.right) continue;
      const std::size_t byte = std::size_t(x) / 8;
      const int shift = 7 - (x & 7);
      const auto src = static_cast<std::uint8_t>(
          ((p[byte] >> shift) & 1) | (((p[pb + byte] >> shift) & 1) << 1) |
          (((p[2 * pb + byte] >> shift) & 1) << 2) | (((p[3 * pb + byte] >> shift) & 1) << 3));
      std::uint8_t& d = row(ay)[ax];
      switch (op) {
        case 0: d = src; break;
        case 1: d = static_cast<std::uint8_t>(d ^ src); break;
        case 2: d = static_cast<std::uint8_t>(d | src); break;
        case 3: d = static_cast<std::uint8_t>(d & src); break;
        default: d = static_cast<std::uint8_t>(~src & 15); break;
      }
    }
  }
  ++generation_;
  *pixels = std::size_t(w) * std::size_t(h);
  return Outcome::ok;
}

}  // namespace wirekit::surface
