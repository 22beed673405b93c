// Area scaling, one axis after the other, in fixed point: the weights of a target pixel are the
// lengths its span shares with each source pixel, in units of 1/65536 of a source pixel.
#include "surface/backends/window/area_scale.h"

#include <algorithm>

namespace wirekit::surface {
namespace {

// One source pixel's share of a target pixel.
struct Tap {
  int source;
  std::uint32_t weight;  // of 65536 for the whole target pixel
};

// For each of `to` target pixels, the source pixels of `from` that it covers and how much.
std::vector<std::vector<Tap>> taps(int from, int to) {
  std::vector<std::vector<Tap>> all(static_cast<std::size_t>(to));
  // Target pixel t covers [t * from / to, (t + 1) * from / to) in source pixels; in units of
  // 1 / to, that is [t * from, (t + 1) * from), so the arithmetic stays in integers.
  for (int t = 0; t < to; ++t) {
    const long long lo = static_cast<long long>(t) * from, hi = lo + from;
    std::uint32_t given = 0;
    for (long long s = lo / to; s * to < hi && s < from; ++s) {
      const long long a = std::max(lo, s * to), b = std::min(hi, (s + 1) * to);
      const auto w = static_cast<std::uint32_t>((b - a) * 65536 / from);
      all[static_cast<std::size_t>(t)].push_back({static_cast<int>(s), w});
      given += w;
    }
    // What the truncations left goes to the last tap, so that the weights make a whole.
    if (!all[static_cast<std::size_t>(t)].empty())
      all[static_cast<std::size_t>(t)].back().weight += 65536 - given;
  }
  return all;
}

}  // namespace

void area_scale(std::span<const std::uint8_t> src, int src_w, int src_h,
                std::vector<std::uint8_t>& dst, int dst_w, int dst_h) {
  dst.assign(std::size_t(dst_w) * std::size_t(dst_h) * 4, 0);
  if (src_w < 1 || src_h < 1 || dst_w < 1 || dst_h < 1 ||
      src.size() < std::size_t(src_w) * std::size_t(src_h) * 4)
    return;
  const auto across = taps(src_w, dst_w), down = taps(src_h, dst_h);
  // Across first, each source row to dst_w pixels, kept in 16.16 fixed point.
  std::vector<std::uint32_t> rows(std::size_t(src_h) * std::size_t(dst_w) * 4);
  for (int y = 0; y < src_h; ++y) {
    const std::uint8_t* in = src.data() + std::size_t(y) * std::size_t(src_w) * 4;
    std::uint32_t* out = rows.data() + std::size_t(y) * std::size_t(dst_w) * 4;
    for (int x = 0; x < dst_w; ++x) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (const Tap& t : across[std::size_t(x)])
        for (int c = 0; c < 4; ++c) sum[c] += in[std::size_t(t.source) * 4 + std::size_t(c)] * t.weight;
      std::copy(sum, sum + 4, out + std::size_t(x) * 4);
    }
  }
  // Then down, each target row from the rows it covers, rounded to the nearest level.
  for (int y = 0; y < dst_h; ++y) {
    std::uint8_t* out = dst.data() + std::size_t(y) * std::size_t(dst_w) * 4;
    for (int x = 0; x < dst_w; ++x) {
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (const Tap& t : down[std::size_t(y)]) {
        const std::uint32_t* in = rows.data() + (std::size_t(t.source) * std::size_t(dst_w) +
                                                 std::size_t(x)) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += std::uint64_t{in[c]} * t.weight;
      }
      for (int c = 0; c < 4; ++c)
        out[std::size_t(x) * 4 + std::size_t(c)] =
            static_cast<std::uint8_t>(std::min<std::uint64_t>((sum[c] + (1ull << 31)) >> 32, 255));
    }
  }
}

}  // namespace wirekit::surface
