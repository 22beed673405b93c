// The text screen as the terminal's own text: changed cells in their colours, then the cursor.
#include "surface/backends/terminal/terminal_text.h"

#include <algorithm>
#include <cstdio>

#include "surface/model/cp437.h"
#include "surface/model/screen.h"
#include "surface/model/text_render.h"

namespace wirekit::surface {
namespace {

Rgb8 rgb(const Colours3& colours, std::uint8_t index) {
  const auto& c = colours[index & 15];
  return {c[0], c[1], c[2]};
}

// The SGR sequence that shows a cell of `attribute`: the attributes reset, then blink and
// underline, foreground and background.
std::string attribute_sequence(const TextMode& mode, std::uint8_t attribute, ColourDepth depth) {
  const CellLook look = cell_look(mode, attribute);
  const Colours3 colours = text_colours(mode);
  std::string out = "\x1b[0;";
  if (look.blink) out += "5;";
  if (look.underline) out += "4;";
  out += TerminalFrame::colour_code(depth, true, rgb(colours, look.fg));
  out += ';';
  out += TerminalFrame::colour_code(depth, false, rgb(colours, look.bg));
  out += 'm';
  return out;
}

void move_to(std::string& out, int row, int col) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  out.append(buf, static_cast<std::size_t>(n));
}

// A blank that shows nothing but the background a shell has too: where a line may end.
bool plain_blank(const TextMode& mode, std::uint8_t character, std::uint8_t attribute) {
  const CellLook look = cell_look(mode, attribute);
  return (character == TextScreen::blank || character == 0) && look.bg == 0 && !look.underline;
}

}  // namespace

void TerminalText::encode(const TextScreen& text, TerminalFrame::Size terminal, std::string& out) {
  const TextMode& mode = text.mode();
  const int cols = std::min(mode.columns, std::max(1, terminal.cols));
  const int rows = std::min(mode.rows, std::max(1, terminal.rows));
  // The rows shown follow the cursor when the terminal is too short for the mode.
  int top = std::clamp(top_, 0, mode.rows - rows);
  if (text.cursor_y() < top) top = text.cursor_y();
  if (text.cursor_y() >= top + rows) top = text.cursor_y() - rows + 1;
  const bool full = cells_.empty() || terminal.cols != terminal_.cols ||
                    terminal.rows != terminal_.rows || mode.number != mode_ || top != top_;
  if (full) {
    terminal_ = terminal;
    mode_ = mode.number;
    top_ = top;
    cells_.assign(std::size_t(cols) * std::size_t(rows), Cell{0xFF, 0xFF});  // all sent
    out += "\x1b[0m\x1b[2J";
  }
  bool wrote = full;
  int last_attribute = -1;
  for (int r = 0; r < rows; ++r) {
    bool placed = false;
    for (int c = 0; c < cols; ++c) {
      const Cell cell{text.character(c, top + r), text.attribute_at(c, top + r)};
      Cell& sent = cells_[std::size_t(r) * std::size_t(cols) + std::size_t(c)];
      if (cell == sent) {
        placed = false;
        continue;
      }
      sent = cell;
      wrote = true;
      if (!placed) move_to(out, r, c);
      placed = true;
      if (cell.attribute != last_attribute) {
        out += attribute_sequence(mode, cell.attribute, depth_);
        last_attribute = cell.attribute;
      }
      append_cp437(out, cell.character);
    }
  }
  if (wrote) out += "\x1b[0m";
  // The cursor, when it or the cells changed (writing moves the terminal's).
  const CursorState cursor{text.cursor_x(), text.cursor_y() - top, text.cursor_shape()};
  if (!wrote && cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor.shape == CursorShape::none || cursor.x >= cols) {
    out += "\x1b[?25l";
    return;
  }
  move_to(out, cursor.y, cursor.x);
  // A blinking underline for the normal shape, a blinking block for the solid one.
  out += cursor.shape == CursorShape::solid ? "\x1b[1 q" : "\x1b[3 q";
  out += "\x1b[?25h";
}

void TerminalText::lines(const TextScreen& text, ColourDepth depth, std::string& out) {
  const TextMode& mode = text.mode();
  int last = text.cursor_y();
  for (int y = mode.rows - 1; y > last; --y) {
    bool blank = true;
    for (int x = 0; x < mode.columns && blank; ++x)
      blank = plain_blank(mode, text.character(x, y), text.attribute_at(x, y));
    if (!blank) last = y;
  }
  for (int y = 0; y <= last; ++y) {
    int end = mode.columns;
    while (end > 0 && plain_blank(mode, text.character(end - 1, y), text.attribute_at(end - 1, y)))
      --end;
    int last_attribute = -1;
    for (int x = 0; x < end; ++x) {
      const std::uint8_t attribute = text.attribute_at(x, y);
      if (attribute != last_attribute) out += attribute_sequence(mode, attribute, depth);
      last_attribute = attribute;
      append_cp437(out, text.character(x, y));
    }
    out += "\x1b[0m\r\n";
  }
}

}  // namespace wirekit::surface
