// The per-pixel walk: the error term err = dx + dy, both ends included (or the end left out),
// off-clip pixels skipped.
#include "tests/support/reference_line.h"

#include <algorithm>
#include <cstdlib>

namespace wirekit::test {

std::size_t reference_line(const surface::PixelBuffer& target, surface::ClipRect clip, int x0,
                           int y0, int x1, int y1, std::uint8_t colour, surface::LineOp op,
                           bool skip_end) {
  const int left = std::max(clip.left, 0), top = std::max(clip.top, 0);
  const int right = std::min(clip.right, target.width - 1);
  const int bottom = std::min(clip.bottom, target.height - 1);
  auto inside = [&](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
  int x = x0, y = y0;
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  std::size_t visited = 0;
  for (;;) {
    const bool end = x == x1 && y == y1;
    if (end && skip_end) break;
    if (inside(x, y)) {
      auto& p = target.pixels[y * target.stride + x];
      p = op == surface::LineOp::exclusive_or ? static_cast<std::uint8_t>(p ^ colour) : colour;
    }
    ++visited;
    if (end) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return visited;
}

}  // namespace wirekit::test
