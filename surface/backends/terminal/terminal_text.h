// Text mode in a terminal, as text: each cell its character of code page 437 in UTF-8, its
// attribute as the terminal's colours (at its colour depth; blinking and the monochrome
// adapter's underline as the terminal's own), and the console's cursor as the terminal's
// cursor in its shape. Sent as changes to the last frame; a mode wider than the terminal is
// cut at its right, one taller shows the rows around the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/backends/terminal/terminal_frame.h"
#include "surface/model/text_screen.h"
#include "surface/session/settings.h"

namespace wirekit::surface {

class TerminalText {
 public:
  explicit TerminalText(ColourDepth depth = ColourDepth::true_colour) : depth_(depth) {}

  // Appends to `out` what turns the terminal's last frame into this text screen at this size;
  // a new size, a new mode (or the first frame) clears the terminal and sends every cell.
  void encode(const TextScreen& text, TerminalFrame::Size terminal, std::string& out);
  void invalidate() { cells_.clear(); }

  // The screen's rows as lines of text for the shell once the terminal is given back: up to
  // the last row that is not blank or holds the cursor, each in its colours, ending in a reset
  // of the colours and a new line.
  static void lines(const TextScreen& text, ColourDepth depth, std::string& out);

 private:
  struct Cell {
    std::uint8_t character, attribute;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  struct CursorState {
    int x, y;  // on the terminal
    CursorShape shape;
    friend bool operator==(const CursorState&, const CursorState&) = default;
  };

  ColourDepth depth_;
  TerminalFrame::Size terminal_{0, 0};
  int mode_ = -1, top_ = 0;
  std::vector<Cell> cells_;  // what the terminal shows of the screen, from row top_
  CursorState cursor_{-1, -1, CursorShape::none};
};

}  // namespace wirekit::surface
