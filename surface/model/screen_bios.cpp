// The BIOS's characters on the graphics page: a cell at a time, and the scroll up a text row.
#include <algorithm>

#include "surface/model/screen.h"

namespace wirekit::surface {

int Screen::bios_cell_height() const {
  if (page_height() >= 480) return 16;
  if (page_height() >= 350) return 14;
  return 8;
}

std::size_t Screen::bios_char(int column, int text_row, std::uint8_t ch, int colour) {
  const int h = bios_cell_height();
  if (column < 0 || text_row < 0 || column >= bios_columns() || text_row >= bios_rows()) return 0;
  const auto glyph = bios_glyph(h, ch);
  const auto c = static_cast<std::uint8_t>(colour & 15);
  const bool exclusive_or = (colour & 0x80) != 0;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = row(text_row * h + y) + column * 8;
    const unsigned bits = glyph[std::size_t(y)];
    for (int x = 0; x < 8; ++x) {
      const bool lit = (bits & (0x80u >> x)) != 0;
      if (exclusive_or) {
        if (lit) p[x] = static_cast<std::uint8_t>(p[x] ^ c);
      } else {
        p[x] = lit ? c : std::uint8_t{0};
      }
    }
  }
  ++generation_;
  return std::size_t(8) * std::size_t(h);
}

std::size_t Screen::bios_scroll() {
  const int h = bios_cell_height();
  const auto w = std::size_t(page_width());
  const int rows = bios_rows() * h;
  std::copy(row(h), row(rows - 1) + w, row(0));
  std::fill(row(rows - h), row(rows - 1) + w, std::uint8_t{0});
  ++generation_;
  return w * std::size_t(rows);
}

}  // namespace wirekit::surface
