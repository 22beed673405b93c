// Images of the screen model: blocks laid out as the VGA driver of the era kept them, a 16-bit
// width and height (low byte first) followed, row by row, by four bit planes of the row, each
// one bit per pixel with the leftmost pixel in the high bit and padded to whole bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

int as16(int v) { return static_cast<std::int16_t>(v); }

std::size_t plane_bytes(int w) { return (std::size_t(w) + 7) / 8; }
std::size_t block_bytes(int w, int h) { return 4 + std::size_t(h) * 4 * plane_bytes(w); }

// spread[b] holds the eight bits of b, leftmost (bit 7) first, one per byte as 0 or 1.
constexpr std::array<std::uint64_t, 256> make_spread() {
  std::array<std::uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned i = 0; i < 8; ++i)
      if ((b >> (7 - i)) & 1u) t[b] |= std::uint64_t{1} << (8 * i);
  return t;
}
constexpr auto spread = make_spread();

// One row of a block as pixel indices: eight pixels at a time from the four planes.
void decode_row(const std::uint8_t* planes, std::size_t pb, int w, std::uint8_t* out) {
  for (std::size_t i = 0; i < pb; ++i) {
    const std::uint64_t v = spread[planes[i]] | spread[planes[pb + i]] << 1 |
                            spread[planes[2 * pb + i]] << 2 | spread[planes[3 * pb + i]] << 3;
    const std::size_t n = std::min<std::size_t>(8, std::size_t(w) - 8 * i);
    for (std::size_t k = 0; k < n; ++k) out[8 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
  }
}

// Combines a run of source indices into the destination by the put operation.
void combine(std::uint8_t* d, const std::uint8_t* src, int n, int op) {
  switch (op) {
    case 0: std::memcpy(d, src, std::size_t(n)); break;
    case 1: for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(d[i] ^ src[i]); break;
    case 2: for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(d[i] | src[i]); break;
    case 3: for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(d[i] & src[i]); break;
    default: for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(~src[i] & 15); break;
  }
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
  const std::size_t pb = plane_bytes(w);
  std::vector<std::uint8_t> indices(pb * 8);
  const std::uint8_t* p = in + 4;
  for (int y = 0; y < h && x0 <= x1; ++y, p += 4 * pb) {
    const int ay = oy + y;
    if (ay < clip.top || ay > clip.bottom) continue;
    decode_row(p, pb, w, indices.data());
    combine(row(ay) + x0, indices.data() + (x0 - ox), x1 - x0 + 1, op);
  }
  ++generation_;
  *pixels = std::size_t(w) * std::size_t(h);
  return Outcome::ok;
}

}  // namespace wirekit::surface
