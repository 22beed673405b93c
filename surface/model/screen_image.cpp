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

// The rows of a put: the first page row and the first block row, how many, and the columns
// (absolute) x0 to x1 of the block whose pixel 0 lies at ox.
struct Rows {
  std::uint8_t* row;
  std::ptrdiff_t stride;
  const std::uint8_t* planes;
  std::size_t pb;
  int count, ox, x0, x1;
};

// Row by row: the groups of eight pixels wholly inside go at once, the pixels before and after
// them (a group at each end at most) one by one. Out of line, one for each operation, so that
// each loop has the registers to itself.
template <int op>
[[gnu::noinline]] void put_rows(const Rows r) {
  const unsigned left = unsigned(r.x0 - r.ox), right = unsigned(r.x1 - r.ox);  // block columns
  const unsigned first = (left + 7) / 8, end = (right + 1) / 8;  // whole groups first to end - 1
  const unsigned whole_from = first < end ? 8 * first : right + 1;
  const unsigned whole_to = first < end ? 8 * end : right + 1;  // just past them
  // Block columns from to to of one row (on the page from column ox), a group at a time.
  const int ox = r.ox;
  auto some = [ox](std::uint8_t* row, const Planes& planes, unsigned from, unsigned to) {
    for (unsigned k = from; k <= to;) {
      const unsigned group_end = std::min(to, k / 8 * 8 + 7);
      const std::uint64_t v = planes.group(k / 8);
      for (; k <= group_end; ++k) {
        std::uint8_t& p = row[ox + int(k)];
        p = put1<op>(p, static_cast<std::uint8_t>(v >> (8 * (k % 8))));
      }
    }
  };
  std::uint8_t* row = r.row;
  const std::uint8_t* block = r.planes;
  for (int n = 0; n < r.count; ++n, row += r.stride, block += 4 * r.pb) {
    const Planes planes(block, r.pb);
    std::uint8_t* d = row + (ox + int(whole_from));
    for (unsigned i = first; i < end; ++i, d += 8)
      store8(d, put8<op>(op == 0 || op == 4 ? 0 : load8(d), planes.group(i)));
    if (left < whole_from) some(row, planes, left, whole_from - 1);
    if (whole_to <= right) some(row, planes, whole_to, right);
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
  const int y0 = std::max(oy, clip.top), y1 = std::min(oy + h - 1, clip.bottom);
  if (x0 <= x1 && y0 <= y1) {
    const Rows rows{row(y0), page_width(), in + 4 + std::size_t(y0 - oy) * 4 * plane_bytes(w),
                    plane_bytes(w), y1 - y0 + 1, ox, x0, x1};
    switch (op) {
      case 0: put_rows<0>(rows); break;
      case 1: put_rows<1>(rows); break;
      case 2: put_rows<2>(rows); break;
      case 3: put_rows<3>(rows); break;
      default: put_rows<4>(rows); break;
    }
  }
  ++generation_;
  *pixels = std::size_t(w) * std::size_t(h);
  return Outcome::ok;
}

}  // namespace wirekit::surface
