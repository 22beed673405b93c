// Palette resolve: every path (scalar, SSSE3, AVX2 where the processor has them) against a
// per-pixel lookup on the same inputs, at every length around the vector widths, and the
// screen's whole-frame resolve against the colour each pixel shows.
#include "surface/model/resolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <vector>

#include "surface/model/screen.h"

namespace {

using namespace wirekit::surface;

constexpr ResolvePath paths[] = {ResolvePath::scalar, ResolvePath::ssse3, ResolvePath::avx2};
constexpr std::uint8_t sentinel = 0xA5;

const char* name(ResolvePath p) {
  return p == ResolvePath::scalar ? "scalar" : p == ResolvePath::ssse3 ? "ssse3" : "avx2";
}

// Indices of every byte value (the high bits must not matter), in a random order.
std::vector<std::uint8_t> random_indices(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& p : v) p = static_cast<std::uint8_t>(random());
  return v;
}

template <std::size_t bytes>
std::array<std::array<std::uint8_t, bytes>, 16> random_colours(unsigned seed) {
  std::mt19937 random(seed);
  std::array<std::array<std::uint8_t, bytes>, 16> c{};
  for (auto& colour : c)
    for (auto& byte : colour) byte = static_cast<std::uint8_t>(random());
  return c;
}

// Runs `path` on n pixels; checks each pixel against its table entry, and that not one byte
// past the frame is written.
template <std::size_t bytes, class Colours>
void check(ResolvePath path, std::size_t n, const Colours& colours, unsigned seed) {
  const auto in = random_indices(n, seed);
  std::vector<std::uint8_t> out(bytes * n + 40, sentinel);
  if constexpr (bytes == 3)
    resolve3(path, in, colours, out);
  else
    resolve4(path, in, colours, out);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < bytes; ++k)
      ASSERT_EQ(out[bytes * i + k], colours[in[i] & 15][k])
          << name(path) << " n " << n << " pixel " << i << " byte " << k << " index " << int(in[i]);
  for (std::size_t i = bytes * n; i < out.size(); ++i)
    ASSERT_EQ(out[i], sentinel) << name(path) << " n " << n << " wrote past the end at " << i;
}

TEST(Resolve, EveryPathEveryLengthMatchesTheTable) {
  for (ResolvePath path : paths) {
    if (!supported(path)) {
      std::cout << "[   NOTE   ] this processor has no " << name(path) << " path\n";
      continue;
    }
    for (std::size_t n = 0; n <= 200; ++n) {
      check<3>(path, n, random_colours<3>(unsigned(n)), unsigned(n) + 1000);
      check<4>(path, n, random_colours<4>(unsigned(n)), unsigned(n) + 2000);
    }
    check<3>(path, std::size_t{Screen::width} * Screen::height, random_colours<3>(1), 3);
    check<4>(path, std::size_t{Screen::width} * Screen::height, random_colours<4>(2), 4);
  }
}

// The vector paths give exactly the scalar bytes on a whole frame, also from an odd address.
TEST(Resolve, VectorPathsEqualScalarOnTheSameFrame) {
  const std::size_t n = std::size_t{Screen::width} * Screen::height;
  const auto in = random_indices(n + 1, 9);
  const std::span<const std::uint8_t> odd(in.data() + 1, n);
  const auto colours3 = random_colours<3>(5);
  const auto colours4 = random_colours<4>(6);
  std::vector<std::uint8_t> want3(3 * n + 1), want4(4 * n + 1);
  resolve3(ResolvePath::scalar, odd, colours3, want3);
  resolve4(ResolvePath::scalar, odd, colours4, want4);
  for (ResolvePath path : {ResolvePath::ssse3, ResolvePath::avx2}) {
    if (!supported(path)) continue;
    std::vector<std::uint8_t> got3(3 * n + 1), got4(4 * n + 1);
    resolve3(path, odd, colours3, std::span(got3).subspan(1));
    resolve4(path, odd, colours4, std::span(got4).subspan(1));
    EXPECT_TRUE(std::equal(want3.begin(), want3.end() - 1, got3.begin() + 1)) << name(path);
    EXPECT_TRUE(std::equal(want4.begin(), want4.end() - 1, got4.begin() + 1)) << name(path);
  }
}

TEST(Resolve, ShortOutputIsLeftAlone) {
  const auto in = random_indices(50, 1);
  for (ResolvePath path : paths) {
    std::vector<std::uint8_t> out3(149, sentinel), out4(199, sentinel);
    resolve3(path, in, random_colours<3>(1), out3);
    resolve4(path, in, random_colours<4>(1), out4);
    EXPECT_EQ(std::count(out3.begin(), out3.end(), sentinel), 149) << name(path);
    EXPECT_EQ(std::count(out4.begin(), out4.end(), sentinel), 199) << name(path);
  }
}

// The frame as shown: every pixel the colour of its index through the registers and the DAC,
// after changes to both; RGBA the same with alpha 255.
TEST(Resolve, ScreenFramesShowEachPixelsColour) {
  Screen s;
  for (int i = 0; i < 640; ++i) {
    s.set_color(i % 16);
    s.line(i, 0, 639 - i, 479);
  }
  s.set_palette_register(3, 33);
  s.set_rgb(63, 12, 200, 77);
  std::vector<std::uint8_t> rgb(Screen::rgb_bytes), rgba(Screen::rgba_bytes);
  s.resolve(rgb);
  s.resolve_rgba(rgba);
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) {
      const Rgb8 c = s.shown(x, y);
      const std::size_t i = std::size_t(y) * Screen::width + std::size_t(x);
      ASSERT_EQ((Rgb8{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}), c) << x << "," << y;
      ASSERT_EQ((Rgb8{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]}), c) << x << "," << y;
      ASSERT_EQ(rgba[4 * i + 3], 255) << x << "," << y;
    }
}

}  // namespace
