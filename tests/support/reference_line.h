// The screen's line walk as it was before the clipped kernel, one test per pixel, kept as the
// reference that the kernel's pixels are compared against.
#pragma once

#include <cstddef>

#include "surface/model/line_kernel.h"

namespace wirekit::test {

// Every pixel of the walk from (x0, y0) to (x1, y1) is visited; those inside both the buffer
// and `clip` are drawn; the end pixel is left out when `skip_end`. Returns the pixels visited.
// Coordinates within 16 bits.
std::size_t reference_line(const surface::PixelBuffer& target, surface::ClipRect clip, int x0,
                           int y0, int x1, int y1, std::uint8_t colour, surface::LineOp op,
                           bool skip_end = false);

}  // namespace wirekit::test
