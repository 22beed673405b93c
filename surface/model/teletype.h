// The BIOS teletype on the graphics screen: characters drawn in the mode's font at a text
// cursor, the control codes as the BIOS took them (bell, backspace, line feed, carriage
// return), tabs spread to the next stop of 8 as DOS spread them, and the screen moved up a
// text row when a line feed or a wrap passes the bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "surface/model/screen.h"

namespace wirekit::surface {

// A code page 437 font 8 pixels wide: one byte a row, the top bit leftmost.
struct CellFont {
  int height = 8;
  const std::uint8_t* rows = nullptr;  // 256 glyphs of `height` rows each
  std::span<const std::uint8_t> glyph(unsigned char code) const {
    return {rows + std::size_t{code} * std::size_t(height), std::size_t(height)};
  }
};

// The 8x8, 8x14 or 8x16 font; any other height gives the 8x8 one.
CellFont cell_font(int height);
// The font the BIOS wrote with in a graphics mode of that many lines: 8x16 in 480 lines,
// 8x14 in 350, 8x8 in 200.
CellFont bios_font(int page_height);

struct TeletypeCursor {
  int column = 0, row = 0;
};

class GraphicsTeletype {
 public:
  // DOS's console driver asked the BIOS for colour 7 (the era's "white") in graphics modes.
  static constexpr int dos_colour = 7;

  // Writes `bytes` at the cursor of the active page in colour `colour` on 0, each character
  // cell painted whole, and moves the cursor. Returns the pixels touched, for pacing; `bells`
  // (if given) counts the bell codes met, which the caller sounds.
  static std::size_t write(Screen& screen, TeletypeCursor& cursor, std::string_view bytes,
                           int colour = dos_colour, int* bells = nullptr);

  // The text grid of the screen's mode in its BIOS font.
  static int columns(const Screen& screen) { return screen.page_width() / 8; }
  static int rows(const Screen& screen) {
    return screen.page_height() / bios_font(screen.page_height()).height;
  }
};

}  // namespace wirekit::surface
