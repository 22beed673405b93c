// The clipped line kernel against the per-pixel reference walk: the same pixels and the same
// count for every direction, every clip rectangle, ends off the buffer and 16-bit extremes.
#include "surface/model/line_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/reference_line.h"

namespace {

using wirekit::surface::ClipRect;
using wirekit::surface::draw_line;
using wirekit::surface::LineOp;
using wirekit::surface::PixelBuffer;
using wirekit::test::reference_line;

// Two identical buffers, one drawn by the kernel and one by the reference. Rows are padded
// beyond the width, and the padding must stay as it is.
class Pair {
 public:
  Pair(int width, int height, int stride)
      : width_(width),
        height_(height),
        stride_(stride),
        kernel_(std::size_t(stride) * std::size_t(height)) {
    std::mt19937 random(7);
    for (auto& p : kernel_) p = static_cast<std::uint8_t>(random() & 15);
    reference_ = kernel_;
  }

  // Draws with both; false (and a failure naming the line) when they differ.
  bool line(ClipRect clip, int x0, int y0, int x1, int y1, std::uint8_t colour, LineOp op,
            bool skip_end = false) {
    const auto got = draw_line(buffer(kernel_), clip, x0, y0, x1, y1, colour, op, skip_end);
    const auto want =
        reference_line(buffer(reference_), clip, x0, y0, x1, y1, colour, op, skip_end);
    if (got == want && kernel_ == reference_) return true;
    ADD_FAILURE() << "line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") clip ("
                  << clip.left << ", " << clip.top << ")-(" << clip.right << ", " << clip.bottom
                  << ") " << (op == LineOp::copy ? "copy" : "xor")
                  << (skip_end ? " without its end" : "") << ": count " << got << " want "
                  << want << first_difference();
    return false;
  }

 private:
  PixelBuffer buffer(std::vector<std::uint8_t>& v) { return {v.data(), width_, height_, stride_}; }

  std::string first_difference() const {
    for (std::size_t i = 0; i < kernel_.size(); ++i) {
      if (kernel_[i] == reference_[i]) continue;
      const auto x = std::to_string(i % std::size_t(stride_)),
                 y = std::to_string(i / std::size_t(stride_));
      return "; first differing pixel (" + x + ", " + y + "): " + std::to_string(kernel_[i]) +
             " want " + std::to_string(reference_[i]);
    }
    return "";
  }

  int width_, height_;
  std::ptrdiff_t stride_;
  std::vector<std::uint8_t> kernel_, reference_;
};

// Every pair of ends on a grid around and across a small buffer, for clip rectangles inside
// it, on its border, a single pixel, larger than the buffer and empty, with the end pixel and
// without it. The drawings pile up, so a pixel drawn twice or missed in exclusive-or shows even
// where copy would hide it.
TEST(LineKernel, EveryDirectionAndEveryClipMatchesTheWalk) {
  const ClipRect clips[] = {{0, 0, 23, 19},    {5, 4, 17, 13},  {9, 9, 9, 9},
                            {-50, -9, 80, 60}, {3, 12, 20, 12}, {10, 3, 4, 12}};
  for (const ClipRect& clip : clips) {
    Pair pair(24, 20, 29);
    int n = 0;
    for (int y0 = -7; y0 <= 26; y0 += 3)
      for (int x0 = -6; x0 <= 30; x0 += 3)
        for (int y1 = -8; y1 <= 27; y1 += 2)
          for (int x1 = -7; x1 <= 31; x1 += 2, ++n) {
            const LineOp op = n % 3 == 0 ? LineOp::copy : LineOp::exclusive_or;
            ASSERT_TRUE(pair.line(clip, x0, y0, x1, y1, std::uint8_t(1 + n % 15), op, n % 4 == 1));
          }
  }
}

// Ends at the 16-bit extremes and just beyond each edge of a 640x480 screen.
TEST(LineKernel, SixteenBitExtremesAndEndsJustOffTheScreen) {
  const int xs[] = {-32768, -641, -1, 0, 320, 639, 640, 32767};
  const int ys[] = {-32768, -481, -1, 0, 240, 479, 480, 32767};
  const ClipRect screen{0, 0, 639, 479};
  Pair pair(640, 480, 640);
  int n = 0;
  for (int x0 : xs)
    for (int y0 : ys)
      for (int x1 : xs)
        for (int y1 : ys) {
          const LineOp op = n++ % 2 == 0 ? LineOp::copy : LineOp::exclusive_or;
          ASSERT_TRUE(pair.line(screen, x0, y0, x1, y1, std::uint8_t(n % 16), op));
        }
}

// Random lines: anywhere in the 16-bit range (rarely crossing the screen, so also a set near it),
// through an off-centre clip rectangle.
TEST(LineKernel, RandomLinesMatchTheWalk) {
  std::mt19937 random(14);
  std::uniform_int_distribution<int> anywhere(-32768, 32767), close_by(-900, 1500);
  const ClipRect clips[] = {{0, 0, 639, 479}, {37, 211, 600, 260}};
  Pair pair(640, 480, 700);
  for (int i = 0; i < 4000; ++i) {
    auto& d = i % 4 == 0 ? anywhere : close_by;
    const int x0 = d(random), y0 = d(random), x1 = d(random), y1 = d(random);
    const LineOp op = i % 2 == 0 ? LineOp::copy : LineOp::exclusive_or;
    ASSERT_TRUE(pair.line(clips[i % 2], x0, y0, x1, y1, std::uint8_t(i % 16), op, i % 3 == 0));
  }
}

// The walk stays exact out to the coordinate limit; beyond it nothing is drawn.
TEST(LineKernel, CoordinateLimit) {
  constexpr int limit = wirekit::surface::line_coordinate_limit;
  Pair pair(64, 48, 64);
  EXPECT_TRUE(pair.line({0, 0, 63, 47}, -limit, -limit + 7, limit, limit - 3, 9, LineOp::copy));
  EXPECT_TRUE(pair.line({0, 0, 63, 47}, 30, -limit, 33, limit, 5, LineOp::exclusive_or));

  std::vector<std::uint8_t> px(64 * 48, 0);
  const PixelBuffer b{px.data(), 64, 48, 64};
  EXPECT_EQ(draw_line(b, {0, 0, 63, 47}, -limit - 1, 0, 10, 10, 3, LineOp::copy), 0u);
  EXPECT_EQ(draw_line(b, {0, 0, 63, 47}, 0, 0, 10, limit + 1, 3, LineOp::copy), 0u);
  EXPECT_EQ(std::count(px.begin(), px.end(), 0), std::ptrdiff_t(px.size()));
}

}  // namespace
