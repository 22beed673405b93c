// Shrinking the window's picture by area: each pixel of the smaller picture is the mean of the
// page pixels it covers, weighted by how much of each it covers, so that a line one pixel thin
// stays a line (dimmer) instead of dropping out where nearest-pixel scaling would skip its row.
// Apart from SDL, so that it is tested without a display.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wirekit::surface {

// `src` holds src_w x src_h RGBA pixels, row by row; `dst` becomes dst_w x dst_h of them. Each
// axis is scaled by its own factor, down or up (up only where the other axis goes down: a
// 640 x 200 page in a window too narrow for it), both at least 1.
void area_scale(std::span<const std::uint8_t> src, int src_w, int src_h,
                std::vector<std::uint8_t>& dst, int dst_w, int dst_h);

}  // namespace wirekit::surface
