// Images of the screen model: blocks laid out as the VGA driver of the era kept them, a 16-bit
// width and height (low byte first) followed, row by row, by four bit planes of the row, each
// one bit per pixel with the leftmost pixel in the high bit and padded to whole bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "surface/model/bit_spread.h"
#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

int as16(int v) { return static_cast<std::int16_t>(v); }

std::size_t plane_bytes(int w) { return (std::size_t(w) + 7) / 8; }
std::size_t block_bytes(int w, int h) { return 4 + std::size_t(h) * 4 * plane_bytes(w); }

// The four planes of a block row, `pb` bytes each: pixels 8i to 8i + 7 as a word whose byte k
// is pixel 8i + k.
struct Planes {
  const std::uint8_t *p0, *p1, *p2, *p3;
  Planes(const std::uint8_t* planes, std::size_t pb)
      : p0(planes), p1(planes + pb), p2(planes + 2 * pb), p3(planes + 3 * pb) {}
  std::uint64_t group(std::size_t i) const {
    return spread_bits[p0[i]] | spread_bits[p1[i]] << 1 | spread_bits[p2[i]] << 2 |
           spread_bits[p3[i]] << 3;
  }
};

// One pixel and eight pixels combined by the put operation.
template <int op>
std::uint8_t put1(std::uint8_t d, std::uint8_t src) {
  if constexpr (op == 0) return src;
  if constexpr (op == 1) return static_cast<std::uint8_t>(d ^ src);
  if constexpr (op == 2) return static_cast<std::uint8_t>(d | src);
  if constexpr (op == 3) return static_cast<std::uint8_t>(d & src);
  return static_cast<std::uint8_t>(~src & 15);
}

template <int op>
std::uint64_t put8(std::uint64_t d, std::uint64_t src) {
  if constexpr (op == 0) return src;
  if constexpr (op == 1) return d ^ src;
  if constexpr (op == 2) return d | src;
  if constexpr (op == 3) return d & src;
  return ~src & 0x0F0F0F0F0F0F0F0Full;
}

// Pixels x0 to x1 (absolute, on `row`) of a block row whose pixel 0 lies at ox: the groups of
// eight pixels wholly inside go at once, the groups at the ends pixel by pixel.
template <int op>
void put_row(std::uint8_t* row, const Planes& planes, int ox, int x0, int x1) {
  const int first = (x0 - ox) / 8, last = (x1 - ox) / 8;
  const int whole_first = (x0 - ox + 7) / 8, whole_last = (x1 - ox + 1) / 8 - 1;
  auto part = [&](int i) {
    const std::uint64_t v = planes.group(std::size_t(i));
    const int gx = ox + 8 * i;
    for (int k = std::max(0, x0 - gx); k <= std::min(7, x1 - gx); ++k)
      row[gx + k] = put1<op>(row[gx + k], static_cast<std::uint8_t>(v >> (8 * k)));
  };
  if (whole_first > whole_last) {
    for (int i = first; i <= last; ++i) part(i);
    return;
  }
  for (int i = first; i < whole_first; ++i) part(i);
  std::uint8_t* d = row + ox + 8 * whole_first;
  for (int i = whole_first; i <= whole_last; ++i, d += 8) {
    const std::uint64_t v = planes.group(std::size_t(i));
    store8(d, put8<op>(op == 0 || op == 4 ? 0 : load8(d), v));
  }
  for (int i = whole_last + 1; i <= last; ++i) part(i);
}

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
  const int x0 = std::max(ox, clip.left), x1 = std::min(ox + w - 1, clip.right);
  const int y0 = std::max(oy, clip.top), y1 = std::min(oy + h - 1, clip.bottom);
  const std::size_t pb = plane_bytes(w);
  for (int y = y0; y <= y1 && x0 <= x1; ++y) {
    const Planes planes(in + 4 + std::size_t(y - oy) * 4 * pb, pb);
    switch (op) {
      case 0: put_row<0>(row(y), planes, ox, x0, x1); break;
      case 1: put_row<1>(row(y), planes, ox, x0, x1); break;
      case 2: put_row<2>(row(y), planes, ox, x0, x1); break;
      case 3: put_row<3>(row(y), planes, ox, x0, x1); break;
      default: put_row<4>(row(y), planes, ox, x0, x1); break;
    }
  }
  ++generation_;
  *pixels = std::size_t(w) * std::size_t(h);
  return Outcome::ok;
}

}  // namespace wirekit::surface
