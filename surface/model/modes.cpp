// The table of EGA and VGA modes. Every mode is shown on a 4:3 monitor, so a pixel of a mode
// W x H is (4 / 3) / (W / H) as wide as it is tall: 1 at 640x480, 0.7292 at 640x350 and
// 0.4167 at 640x200; circles drawn with that aspect are round on the screen.
#include "surface/model/modes.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace wirekit::surface {
namespace {

constexpr int ega = 3, vga = 9;

constexpr GraphMode table[] = {
    {ega, 0, {640, 200, 4}, 4167, 10000, "640 x 200 EGA"},
    {ega, 1, {640, 350, 2}, 7292, 10000, "640 x 350 EGA"},
    {vga, 0, {640, 200, 4}, 4167, 10000, "640 x 200 VGA"},
    {vga, 1, {640, 350, 2}, 7292, 10000, "640 x 350 VGA"},
    {vga, 2, {640, 480, 1}, 10000, 10000, "640 x 480 VGA"},
};

}  // namespace

std::optional<GraphMode> find_mode(int driver, int mode) {
  for (const GraphMode& m : table)
    if (m.driver == driver && m.mode == mode) return m;
  return std::nullopt;
}

std::optional<std::pair<int, int>> mode_range(int driver) {
  std::optional<std::pair<int, int>> range;
  for (const GraphMode& m : table) {
    if (m.driver != driver) continue;
    if (!range) range = std::pair{m.mode, m.mode};
    range->first = std::min(range->first, m.mode);
    range->second = std::max(range->second, m.mode);
  }
  return range;
}

GraphMode detected_mode() { return table[std::size(table) - 1]; }

}  // namespace wirekit::surface
