// The resolve loops. Scalar: a table of every pair of colours, one overlapping 8-byte store per
// two pixels. SSSE3 and AVX2: the 16 colours as one 16-byte table per output byte, looked up
// with a byte shuffle (16 or 32 pixels at once), then interleaved into pixel order. x86 only;
// elsewhere the scalar loop.
#include "surface/model/resolve.h"

#include <cstddef>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define WIREKIT_RESOLVE_X86 1
#include <immintrin.h>
#endif

namespace wirekit::surface {
namespace {

// One pixel at a time, for the few pixels at the end.
template <std::size_t bytes>
void plain(const std::uint8_t* in, std::size_t n, const std::array<std::uint8_t, bytes>* colours,
           std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i, out += bytes)
    std::memcpy(out, colours[in[i] & 15].data(), bytes);
}

// Two pixels a store: entry a + 16 b holds colour a then colour b, padded to 8 bytes. Each
// store writes 8 bytes and moves on by 2 * bytes, so it stops while one more pixel follows.
template <std::size_t bytes>
void scalar(const std::uint8_t* in, std::size_t n, const std::array<std::uint8_t, bytes>* colours,
            std::uint8_t* out) {
  static_assert(2 * bytes <= 8);
  std::uint8_t pairs[256][8] = {};
  for (std::size_t a = 0; a < 16; ++a)
    for (std::size_t b = 0; b < 16; ++b) {
      std::memcpy(pairs[a + 16 * b], colours[a].data(), bytes);
      std::memcpy(pairs[a + 16 * b] + bytes, colours[b].data(), bytes);
    }
  const std::size_t pair_end = 2 * bytes < 8 ? (n > 0 ? (n - 1) / 2 * 2 : 0) : n / 2 * 2;
  std::size_t i = 0;
  for (; i < pair_end; i += 2, out += 2 * bytes)
    std::memcpy(out, pairs[(in[i] & 15) | (in[i + 1] & 15) << 4], 8);
  plain(in + i, n - i, colours, out);
}

#ifdef WIREKIT_RESOLVE_X86

// Byte k of every colour, as a shuffle table.
template <std::size_t bytes>
std::array<std::uint8_t, 16> plane(const std::array<std::uint8_t, bytes>* colours, std::size_t k) {
  std::array<std::uint8_t, 16> t{};
  for (std::size_t i = 0; i < 16; ++i) t[i] = colours[i][k];
  return t;
}

// Shuffle controls that build output chunk j (bytes 16j..16j+15 of 16 pixels at 3 bytes each)
// from the red-green pairs of pixels `first`.. and from the blue bytes. -128 clears a byte.
struct Chunk3 {
  std::array<std::int8_t, 16> pairs, blue;
};

constexpr Chunk3 chunk3(int j, int first) {
  Chunk3 c{};
  for (int b = 0; b < 16; ++b) {
    const int q = 16 * j + b, pixel = q / 3, channel = q % 3;
    c.pairs[std::size_t(b)] =
        channel == 2 ? std::int8_t(-128) : std::int8_t(2 * (pixel - first) + channel);
    c.blue[std::size_t(b)] = channel == 2 ? std::int8_t(pixel) : std::int8_t(-128);
  }
  return c;
}

// Chunks 0, 1 and 2 take their red-green pairs from pixels 0-7, 5-12 and 8-15.
constexpr Chunk3 chunks3[3] = {chunk3(0, 0), chunk3(1, 5), chunk3(2, 8)};

__attribute__((target("ssse3"))) __m128i load16(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
__attribute__((target("ssse3"))) __m128i load16(const std::array<std::int8_t, 16>& a) {
  return load16(a.data());
}
__attribute__((target("ssse3"))) void store16(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

struct Tables3 {
  __m128i r, g, b;
};

// 16 pixels to 48 bytes.
__attribute__((target("ssse3"))) void block3(const std::uint8_t* in, const Tables3& t,
                                             std::uint8_t* out) {
  const __m128i idx = _mm_and_si128(load16(in), _mm_set1_epi8(15));
  const __m128i r = _mm_shuffle_epi8(t.r, idx), g = _mm_shuffle_epi8(t.g, idx);
  const __m128i b = _mm_shuffle_epi8(t.b, idx);
  const __m128i lo = _mm_unpacklo_epi8(r, g), hi = _mm_unpackhi_epi8(r, g);
  const __m128i mid = _mm_alignr_epi8(hi, lo, 10);
  const __m128i rg[3] = {lo, mid, hi};
  for (int j = 0; j < 3; ++j) {
    const __m128i v = _mm_or_si128(_mm_shuffle_epi8(rg[j], load16(chunks3[j].pairs)),
                                   _mm_shuffle_epi8(b, load16(chunks3[j].blue)));
    store16(out + 16 * j, v);
  }
}

template <std::size_t bytes>
__attribute__((target("ssse3"))) __m128i table(const std::array<std::uint8_t, bytes>* colours,
                                               std::size_t k) {
  const auto t = plane(colours, k);
  return load16(t.data());
}

__attribute__((target("ssse3"))) void ssse3_3(const std::uint8_t* in, std::size_t n,
                                              const Colours3& colours, std::uint8_t* out) {
  const Tables3 t{table(colours.data(), 0), table(colours.data(), 1), table(colours.data(), 2)};
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) block3(in + i, t, out + 3 * i);
  plain(in + i, n - i, colours.data(), out + 3 * i);
}

struct Tables4 {
  __m128i c[4];
};

// 16 pixels to 64 bytes: bytes 0-1 and 2-3 of each pixel paired, then the pairs joined.
__attribute__((target("ssse3"))) void block4(const std::uint8_t* in, const Tables4& t,
                                             std::uint8_t* out) {
  const __m128i idx = _mm_and_si128(load16(in), _mm_set1_epi8(15));
  const __m128i c0 = _mm_shuffle_epi8(t.c[0], idx), c1 = _mm_shuffle_epi8(t.c[1], idx);
  const __m128i c2 = _mm_shuffle_epi8(t.c[2], idx), c3 = _mm_shuffle_epi8(t.c[3], idx);
  const __m128i lo01 = _mm_unpacklo_epi8(c0, c1), hi01 = _mm_unpackhi_epi8(c0, c1);
  const __m128i lo23 = _mm_unpacklo_epi8(c2, c3), hi23 = _mm_unpackhi_epi8(c2, c3);
  store16(out, _mm_unpacklo_epi16(lo01, lo23));
  store16(out + 16, _mm_unpackhi_epi16(lo01, lo23));
  store16(out + 32, _mm_unpacklo_epi16(hi01, hi23));
  store16(out + 48, _mm_unpackhi_epi16(hi01, hi23));
}

__attribute__((target("ssse3"))) Tables4 tables4(const Colours4& colours) {
  Tables4 t{};
  for (std::size_t k = 0; k < 4; ++k) t.c[k] = table(colours.data(), k);
  return t;
}

__attribute__((target("ssse3"))) void ssse3_4(const std::uint8_t* in, std::size_t n,
                                              const Colours4& colours, std::uint8_t* out) {
  const Tables4 t = tables4(colours);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) block4(in + i, t, out + 4 * i);
  plain(in + i, n - i, colours.data(), out + 4 * i);
}

__attribute__((target("avx2"))) __m256i load32(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) __m256i both_lanes(const std::array<std::int8_t, 16>& a) {
  return _mm256_broadcastsi128_si256(load16(a.data()));
}
__attribute__((target("avx2"))) void store32(std::uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// 32 pixels to 96 bytes: each lane makes the three chunks of its 16 pixels, and the lanes are
// then regrouped into output order.
__attribute__((target("avx2"))) void avx2_3(const std::uint8_t* in, std::size_t n,
                                            const Colours3& colours, std::uint8_t* out) {
  const Tables3 t{table(colours.data(), 0), table(colours.data(), 1), table(colours.data(), 2)};
  const __m256i r_t = _mm256_broadcastsi128_si256(t.r), g_t = _mm256_broadcastsi128_si256(t.g);
  const __m256i b_t = _mm256_broadcastsi128_si256(t.b), low = _mm256_set1_epi8(15);
  const __m256i pairs0 = both_lanes(chunks3[0].pairs), blue0 = both_lanes(chunks3[0].blue);
  const __m256i pairs1 = both_lanes(chunks3[1].pairs), blue1 = both_lanes(chunks3[1].blue);
  const __m256i pairs2 = both_lanes(chunks3[2].pairs), blue2 = both_lanes(chunks3[2].blue);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i idx = _mm256_and_si256(load32(in + i), low);
    const __m256i r = _mm256_shuffle_epi8(r_t, idx), g = _mm256_shuffle_epi8(g_t, idx);
    const __m256i b = _mm256_shuffle_epi8(b_t, idx);
    const __m256i lo = _mm256_unpacklo_epi8(r, g), hi = _mm256_unpackhi_epi8(r, g);
    const __m256i mid = _mm256_alignr_epi8(hi, lo, 10);
    const __m256i c03 =
        _mm256_or_si256(_mm256_shuffle_epi8(lo, pairs0), _mm256_shuffle_epi8(b, blue0));
    const __m256i c14 =
        _mm256_or_si256(_mm256_shuffle_epi8(mid, pairs1), _mm256_shuffle_epi8(b, blue1));
    const __m256i c25 =
        _mm256_or_si256(_mm256_shuffle_epi8(hi, pairs2), _mm256_shuffle_epi8(b, blue2));
    std::uint8_t* o = out + 3 * i;
    store16(o, _mm256_castsi256_si128(c03));
    store16(o + 16, _mm256_castsi256_si128(c14));
    store16(o + 32, _mm256_castsi256_si128(c25));
    store16(o + 48, _mm256_extracti128_si256(c03, 1));
    store16(o + 64, _mm256_extracti128_si256(c14, 1));
    store16(o + 80, _mm256_extracti128_si256(c25, 1));
  }
  for (; i + 16 <= n; i += 16) block3(in + i, t, out + 3 * i);
  plain(in + i, n - i, colours.data(), out + 3 * i);
}

// 32 pixels to 128 bytes. The lanes take pixels 0-3, 8-11, 16-19, 24-27 and 4-7, 12-15, ...,
// so that after the in-lane interleave each 32-byte result is 8 pixels in order.
__attribute__((target("avx2"))) void avx2_4(const std::uint8_t* in, std::size_t n,
                                            const Colours4& colours, std::uint8_t* out) {
  const Tables4 t = tables4(colours);
  __m256i c[4];
  for (int k = 0; k < 4; ++k) c[k] = _mm256_broadcastsi128_si256(t.c[k]);
  const __m256i low = _mm256_set1_epi8(15), order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i idx = _mm256_permutevar8x32_epi32(_mm256_and_si256(load32(in + i), low), order);
    const __m256i c0 = _mm256_shuffle_epi8(c[0], idx), c1 = _mm256_shuffle_epi8(c[1], idx);
    const __m256i c2 = _mm256_shuffle_epi8(c[2], idx), c3 = _mm256_shuffle_epi8(c[3], idx);
    const __m256i lo01 = _mm256_unpacklo_epi8(c0, c1), hi01 = _mm256_unpackhi_epi8(c0, c1);
    const __m256i lo23 = _mm256_unpacklo_epi8(c2, c3), hi23 = _mm256_unpackhi_epi8(c2, c3);
    std::uint8_t* o = out + 4 * i;
    store32(o, _mm256_unpacklo_epi16(lo01, lo23));
    store32(o + 32, _mm256_unpackhi_epi16(lo01, lo23));
    store32(o + 64, _mm256_unpacklo_epi16(hi01, hi23));
    store32(o + 96, _mm256_unpackhi_epi16(hi01, hi23));
  }
  for (; i + 16 <= n; i += 16) block4(in + i, t, out + 4 * i);
  plain(in + i, n - i, colours.data(), out + 4 * i);
}

#endif  // WIREKIT_RESOLVE_X86

ResolvePath choose() {
#ifdef WIREKIT_RESOLVE_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return ResolvePath::avx2;
  if (__builtin_cpu_supports("ssse3")) return ResolvePath::ssse3;
#endif
  return ResolvePath::scalar;
}

}  // namespace

ResolvePath best_resolve_path() {
  static const ResolvePath best = choose();
  return best;
}

bool supported(ResolvePath path) {
  switch (path) {
    case ResolvePath::scalar:
      return true;
    case ResolvePath::ssse3:
      return best_resolve_path() != ResolvePath::scalar;
    case ResolvePath::avx2:
      return best_resolve_path() == ResolvePath::avx2;
  }
  return false;
}

void resolve3(ResolvePath path, std::span<const std::uint8_t> indices, const Colours3& colours,
              std::span<std::uint8_t> out) {
  if (out.size() / 3 < indices.size()) return;
  const std::uint8_t* in = indices.data();
  const std::size_t n = indices.size();
  if (!supported(path)) path = ResolvePath::scalar;
#ifdef WIREKIT_RESOLVE_X86
  if (path == ResolvePath::avx2) return avx2_3(in, n, colours, out.data());
  if (path == ResolvePath::ssse3) return ssse3_3(in, n, colours, out.data());
#endif
  scalar(in, n, colours.data(), out.data());
}

void resolve4(ResolvePath path, std::span<const std::uint8_t> indices, const Colours4& colours,
              std::span<std::uint8_t> out) {
  if (out.size() / 4 < indices.size()) return;
  const std::uint8_t* in = indices.data();
  const std::size_t n = indices.size();
  if (!supported(path)) path = ResolvePath::scalar;
#ifdef WIREKIT_RESOLVE_X86
  if (path == ResolvePath::avx2) return avx2_4(in, n, colours, out.data());
  if (path == ResolvePath::ssse3) return ssse3_4(in, n, colours, out.data());
#endif
  scalar(in, n, colours.data(), out.data());
}

void resolve3(std::span<const std::uint8_t> indices, const Colours3& colours,
              std::span<std::uint8_t> out) {
  resolve3(best_resolve_path(), indices, colours, out);
}

void resolve4(std::span<const std::uint8_t> indices, const Colours4& colours,
              std::span<std::uint8_t> out) {
  resolve4(best_resolve_path(), indices, colours, out);
}

}  // namespace wirekit::surface
