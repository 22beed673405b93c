// The BIOS teletype in graphics modes, byte by byte.
#include "surface/model/teletype.h"

#include <algorithm>

#include "surface/model/font_data.h"

namespace wirekit::surface {
namespace {

constexpr unsigned char bell = 7, backspace = 8, tab = 9, line_feed = 10, carriage_return = 13;
constexpr int tab_stop = 8;

// Down a row, moving the screen up a text row at the bottom, in colour 0 as the BIOS filled.
std::size_t feed(Screen& screen, TeletypeCursor& cursor, int height, int rows) {
  if (cursor.row + 1 < rows) {
    ++cursor.row;
    return 0;
  }
  cursor.row = rows - 1;
  return screen.scroll_up(height, 0);
}

}  // namespace

CellFont cell_font(int height) {
  switch (height) {
    case 16: return {16, &font_data::bitmap16[0][0]};
    case 14: return {14, &font_data::bitmap14[0][0]};
    default: return {8, &font_data::bitmap[0][0]};
  }
}

CellFont bios_font(int page_height) {
  if (page_height >= 480) return cell_font(16);
  if (page_height >= 350) return cell_font(14);
  return cell_font(8);
}

std::size_t GraphicsTeletype::write(Screen& screen, TeletypeCursor& cursor,
                                    std::string_view bytes, int colour, int* bells) {
  const CellFont font = bios_font(screen.page_height());
  const int cols = std::max(1, columns(screen)), rows = std::max(1, screen.page_height() / font.height);
  // A cursor left outside the grid by a change of mode starts from the nearest cell.
  cursor.column = std::clamp(cursor.column, 0, cols - 1);
  cursor.row = std::clamp(cursor.row, 0, rows - 1);
  std::size_t touched = 0;
  auto put = [&](unsigned char code) {
    touched += screen.paint_cell(cursor.column * 8, cursor.row * font.height, font.glyph(code),
                                 colour, 0);
    if (++cursor.column == cols) {
      cursor.column = 0;
      touched += feed(screen, cursor, font.height, rows);
    }
  };
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    switch (code) {
      case bell:
        if (bells != nullptr) ++*bells;
        break;
      case backspace:
        if (cursor.column > 0) --cursor.column;
        break;
      case line_feed: touched += feed(screen, cursor, font.height, rows); break;
      case carriage_return: cursor.column = 0; break;
      case tab:
        do put(' ');
        while (cursor.column % tab_stop != 0);
        break;
      default: put(code); break;
    }
  }
  return touched;
}

}  // namespace wirekit::surface
