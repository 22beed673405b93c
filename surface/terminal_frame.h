// Encoding of the screen for a terminal: 24-bit colour escape codes and upper-half-block
// characters, two pixels a cell, scaled down to fit and sent as changes to the last frame.
#pragma once

#include <string>
#include <vector>

#include "surface/screen.h"

namespace wirekit::surface {

class TerminalFrame {
 public:
  struct Size {
    int cols, rows;
  };

  // Appends to `out` what turns the terminal's last frame into this screen at this size;
  // a new size (or the first frame) clears the terminal and sends every cell.
  void encode(const Screen& screen, Size terminal, std::string& out);
  // Forgets the last frame, so that the next encode sends everything.
  void invalidate() { cells_.clear(); }

  // Pixels of the scaled picture: at most 640x480, at most cols x 2*rows, aspect kept.
  static Size picture_size(Size terminal);

 private:
  struct Cell {
    Rgb8 top, bottom;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  void sample(const Screen& screen, Size picture);

  Size terminal_{0, 0};
  std::vector<Cell> cells_;  // last frame sent, picture cols x picture rows / 2
  std::vector<std::uint8_t> scaled_;  // palette index of each scaled pixel
};

}  // namespace wirekit::surface
