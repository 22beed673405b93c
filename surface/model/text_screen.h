// The adapter's text screen: cells of a character and an attribute in the text memory (laid out
// as a program of the era finds it at segment 0xB800), the text modes, the cursor and its shape,
// the console's window and attribute, and what the console calls do to them: writing at the
// cursor (as putch does, or as the BIOS teletype showed standard output), scrolling, clearing,
// lines inserted and deleted, blocks copied out, in and across. Cells are numbered from 0 at the
// top left of the whole screen. It knows nothing of pixels (text_render.h draws it) or backends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace wirekit::surface {

// How a mode shows the attributes: in the 16 colours, as greys (the black-and-white modes), or
// as the monochrome adapter did (normal, bright, underlined, reverse, invisible).
enum class TextColours : std::uint8_t { colour, grey, mono };

struct TextMode {
  int number;       // textmode's number: 0 BW40, 1 C40, 2 BW80, 3 C80, 7 MONO, 64 C4350
  int columns, rows;
  int cell_height;  // pixel rows of a cell, and of the font: 16, 14 in MONO, 8 in C4350
  TextColours colours;
};

constexpr int text_mode_c80 = 3;
// The mode of that number, if textmode offers it.
std::optional<TextMode> find_text_mode(int number);

// An inclusive rectangle of cells.
struct TextRect {
  int left, top, right, bottom;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  friend bool operator==(const TextRect&, const TextRect&) = default;
};

enum class CursorShape : std::uint8_t { none, solid, normal };

class TextScreen {
 public:
  // The text memory: the 32 KB of the colour adapter and 32 KB more, so that a pointer into it
  // (MK_FP) reaches a whole segment's offsets; a mode shows the first columns x rows x 2 bytes.
  static constexpr std::size_t memory_bytes = 0x10000;
  // Light grey on black: the attribute of a cleared screen, and normvideo's.
  static constexpr std::uint8_t normal_attribute = 0x07;
  static constexpr std::uint8_t blank = 0x20;

  TextScreen();

  // Enters a mode: every cell a blank in the normal attribute, the window the whole screen,
  // the attribute normal, the cursor at the top left in its normal shape.
  void set_mode(const TextMode& mode);
  const TextMode& mode() const { return mode_; }
  int columns() const { return mode_.columns; }
  int rows() const { return mode_.rows; }
  TextRect whole() const { return {0, 0, mode_.columns - 1, mode_.rows - 1}; }

  // Cell (x, y) is byte 2 * (y * columns + x) of the memory (its character) and the byte after
  // it (its attribute: bits 0-3 the foreground, 4-6 the background, 7 blinking). A program may
  // write the memory directly; touch() then says that it changed.
  std::uint8_t* memory() { return memory_.data(); }
  std::span<const std::uint8_t> memory() const { return memory_; }
  // The bytes the mode shows.
  std::size_t shown_bytes() const { return std::size_t(columns()) * std::size_t(rows()) * 2; }
  bool on_screen(int x, int y) const { return x >= 0 && y >= 0 && x < columns() && y < rows(); }
  // Off the screen: a blank in the normal attribute, and writes are ignored.
  std::uint8_t character(int x, int y) const;
  std::uint8_t attribute_at(int x, int y) const;
  void set_cell(int x, int y, std::uint8_t character, std::uint8_t attribute);

  // The attribute the console writes and clears in.
  std::uint8_t attribute() const { return attribute_; }
  void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }

  // The console's window: the console calls write, scroll and clear inside it. A rectangle
  // that is empty or leaves the screen is refused (false) and changes nothing; the cursor goes
  // to the window's top left.
  const TextRect& window() const { return window_; }
  bool set_window(const TextRect& window);

  // The cursor, held on the screen; a position off it is refused (false).
  int cursor_x() const { return cursor_x_; }
  int cursor_y() const { return cursor_y_; }
  bool set_cursor(int x, int y);
  CursorShape cursor_shape() const { return cursor_shape_; }
  void set_cursor_shape(CursorShape shape);
  // The pixel rows of its cell that the cursor covers in its shape (first > last: none).
  std::pair<int, int> cursor_rows() const;

  // ---- the console calls; each returns true when the byte rang the bell (and wrote nothing)

  // A byte as putch writes it, inside the window: \a rings, \b goes back a column (not past
  // the window's left edge), \r to the left edge, \n down a row in the same column; any other
  // byte is written at the cursor in the attribute and the cursor moves right, to the start of
  // the next row past the right edge. Past the bottom the window scrolls up a row when
  // `scroll`, else the cursor stays on the bottom row.
  bool put(std::uint8_t byte, bool scroll = true);
  // A byte as standard output showed it, through the BIOS teletype of the era, on the whole
  // screen: \a rings, \b back a column (not past the left edge), \t to the next column that is
  // a multiple of 8, \r to the left edge, \n to the start of the next row (the C library wrote
  // each new line as \r\n); any other byte is written at the cursor in the attribute. Past the
  // right edge the row wraps, and past the bottom the whole screen scrolls up a row.
  bool teletype(std::uint8_t byte);
  // clrscr: the window blank in the attribute, the cursor at its top left.
  void clear_window();
  // clreol: from the cursor to the window's right edge, in the attribute; the cursor stays.
  void clear_to_end_of_line();
  // insline, delline: a blank row (in the attribute) at the cursor's row, the rows below down
  // one and the window's bottom row lost; or the cursor's row removed and the rows below up.
  void insert_line();
  void delete_line();
  // Moves the rows of `area` up by `lines` (down when negative); the rows left behind are
  // blanks in `attribute`. Clipped to the screen.
  void scroll(const TextRect& area, int lines, std::uint8_t attribute);

  // ---- blocks of cells, row by row, each cell its character then its attribute
  // gettext, puttext and movetext: the rectangle must lie on the screen with left <= right and
  // top <= bottom, and `block` hold width x height x 2 bytes; otherwise refused (false).
  bool get_block(const TextRect& area, std::span<std::uint8_t> block) const;
  bool put_block(const TextRect& area, std::span<const std::uint8_t> block);
  // Copies `area` to the rectangle of the same size whose top left is (to_x, to_y), as if
  // through a buffer, so that the two may overlap.
  bool move_block(const TextRect& area, int to_x, int to_y);
  bool holds(const TextRect& area) const;

  // Counts the changes to the cells (and to the cursor), so that presenters can skip idle
  // frames; 0 until something has written the screen since it was made.
  std::uint64_t generation() const { return generation_; }
  // The memory was written directly.
  void touch() { ++generation_; }

 private:
  std::size_t at(int x, int y) const { return 2 * (std::size_t(y) * std::size_t(columns()) + std::size_t(x)); }
  // The cursor past the bottom of `area`: scroll it up a row, or keep the cursor on the last.
  void next_row(const TextRect& area, bool scroll);
  void fill(const TextRect& area, std::uint8_t attribute);

  std::vector<std::uint8_t> memory_ = std::vector<std::uint8_t>(memory_bytes);
  TextMode mode_{};
  TextRect window_{};
  std::uint8_t attribute_ = normal_attribute;
  int cursor_x_ = 0, cursor_y_ = 0;
  CursorShape cursor_shape_ = CursorShape::normal;
  std::uint64_t generation_ = 0;
};

}  // namespace wirekit::surface
