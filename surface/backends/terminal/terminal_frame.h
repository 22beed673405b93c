// Encoding of the screen for a terminal: colour escape codes (24-bit, 256 or 16 colours) and
// upper-half-block characters, two pixels a cell, scaled down to fit and sent as changes to the
// last frame.
#pragma once

#include <string>
#include <vector>

#include "surface/model/screen.h"
#include "surface/session/settings.h"

namespace wirekit::surface {

class TerminalFrame {
 public:
  struct Size {
    int cols, rows;
  };

  explicit TerminalFrame(ColourDepth depth = ColourDepth::true_colour) : depth_(depth) {}

  // Appends to `out` what turns the terminal's last frame into this screen at this size;
  // a new size (or the first frame) clears the terminal and sends every cell.
  void encode(const Screen& screen, Size terminal, std::string& out);
  // Forgets the last frame, so that the next encode sends everything.
  void invalidate() { cells_.clear(); }

  // Pixels of the scaled picture: at most 640x480, at most cols x 2*rows, aspect kept.
  static Size picture_size(Size terminal);
  // The SGR parameters that show `c` as a foreground (38;...) or background (48;...) colour at
  // `depth`: the colour itself, the nearest of the 256-colour cube and grey ramp, or the
  // nearest of the 16 ANSI colours.
  static std::string colour_code(ColourDepth depth, bool foreground, Rgb8 c);

 private:
  struct Cell {
    Rgb8 top, bottom;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  void sample(const Screen& screen, Size picture);

  ColourDepth depth_;
  Size terminal_{0, 0};
  std::vector<Cell> cells_;  // last frame sent, picture cols x picture rows / 2
  std::vector<std::uint8_t> scaled_;  // palette index of each scaled pixel
};

}  // namespace wirekit::surface
