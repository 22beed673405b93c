// Character cells and scrolling for the BIOS teletype on the graphics screen.
#include <algorithm>
#include <cstring>

#include "surface/model/screen.h"

namespace wirekit::surface {

std::size_t Screen::paint_cell(int x, int y, std::span<const std::uint8_t> rows, int foreground,
                               int background) {
  const auto fg = static_cast<std::uint8_t>(foreground & 15);
  const auto bg = static_cast<std::uint8_t>(background & 15);
  std::size_t painted = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int py = y + static_cast<int>(r);
    if (py < 0 || py >= page_height()) continue;
    std::uint8_t* line = row(py);
    for (int c = 0; c < 8; ++c) {
      const int px = x + c;
      if (px < 0 || px >= page_width()) continue;
      line[px] = ((rows[r] >> (7 - c)) & 1) != 0 ? fg : bg;
      ++painted;
    }
  }
  if (painted > 0) drawn_ = true;
  return painted;
}

std::size_t Screen::scroll_up(int lines, int fill) {
  const int h = page_height(), w = page_width();
  lines = std::clamp(lines, 0, h);
  if (lines == 0) return 0;
  const auto row_bytes = static_cast<std::size_t>(w);
  const std::size_t kept = static_cast<std::size_t>(h - lines) * row_bytes;
  if (kept > 0) std::memmove(row(0), row(lines), kept);
  std::memset(row(h - lines), fill & 15, static_cast<std::size_t>(lines) * row_bytes);
  drawn_ = true;
  return static_cast<std::size_t>(h) * row_bytes;
}

}  // namespace wirekit::surface
