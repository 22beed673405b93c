// The text screen's cells and the console's operations on them.
#include "surface/model/text_screen.h"

#include <algorithm>
#include <vector>

namespace wirekit::surface {
namespace {

constexpr TextMode modes[] = {
    {0, 40, 25, 16, TextColours::grey},   {1, 40, 25, 16, TextColours::colour},
    {2, 80, 25, 16, TextColours::grey},   {3, 80, 25, 16, TextColours::colour},
    {7, 80, 25, 14, TextColours::mono},   {64, 80, 50, 8, TextColours::colour},
};

constexpr std::uint8_t bell = 7, backspace = 8, tab = 9, line_feed = 10, carriage_return = 13;

}  // namespace

std::optional<TextMode> find_text_mode(int number) {
  for (const TextMode& m : modes)
    if (m.number == number) return m;
  return std::nullopt;
}

TextScreen::TextScreen() {
  set_mode(*find_text_mode(text_mode_c80));
  generation_ = 0;
}

void TextScreen::set_mode(const TextMode& mode) {
  mode_ = mode;
  for (std::size_t i = 0; i < memory_.size(); i += 2) {
    memory_[i] = blank;
    memory_[i + 1] = normal_attribute;
  }
  window_ = whole();
  attribute_ = normal_attribute;
  cursor_x_ = cursor_y_ = 0;
  cursor_shape_ = CursorShape::normal;
  ++generation_;
}

std::uint8_t TextScreen::character(int x, int y) const {
  return on_screen(x, y) ? memory_[at(x, y)] : blank;
}

std::uint8_t TextScreen::attribute_at(int x, int y) const {
  return on_screen(x, y) ? memory_[at(x, y) + 1] : normal_attribute;
}

void TextScreen::set_cell(int x, int y, std::uint8_t character, std::uint8_t attribute) {
  if (!on_screen(x, y)) return;
  memory_[at(x, y)] = character;
  memory_[at(x, y) + 1] = attribute;
  ++generation_;
}

bool TextScreen::holds(const TextRect& area) const {
  return area.left >= 0 && area.top >= 0 && area.left <= area.right &&
         area.top <= area.bottom && area.right < columns() && area.bottom < rows();
}

bool TextScreen::set_window(const TextRect& window) {
  if (!holds(window)) return false;
  window_ = window;
  cursor_x_ = window.left;
  cursor_y_ = window.top;
  ++generation_;
  return true;
}

bool TextScreen::set_cursor(int x, int y) {
  if (!on_screen(x, y)) return false;
  if (x != cursor_x_ || y != cursor_y_) ++generation_;
  cursor_x_ = x;
  cursor_y_ = y;
  return true;
}

void TextScreen::set_cursor_shape(CursorShape shape) {
  if (shape != cursor_shape_) ++generation_;
  cursor_shape_ = shape;
}

// The shapes the BIOS set: the normal cursor is two rows near the bottom of the cell (13-14 of
// 16, 11-12 of 14, 6-7 of 8), the solid one the whole cell.
std::pair<int, int> TextScreen::cursor_rows() const {
  const int h = mode_.cell_height;
  switch (cursor_shape_) {
    case CursorShape::none: return {1, 0};
    case CursorShape::solid: return {0, h - 1};
    case CursorShape::normal: break;
  }
  return h == 8 ? std::pair{6, 7} : std::pair{h - 3, h - 2};
}

void TextScreen::next_row(const TextRect& area, bool scroll_area) {
  if (cursor_y_ < area.bottom) {
    ++cursor_y_;
  } else if (scroll_area) {
    scroll(area, 1, attribute_);
  }
}

bool TextScreen::put(std::uint8_t byte, bool scroll_window) {
  const TextRect& w = window_;
  // The cursor may stand outside the window (the teletype moved it): writing brings it in.
  cursor_x_ = std::clamp(cursor_x_, w.left, w.right);
  cursor_y_ = std::clamp(cursor_y_, w.top, w.bottom);
  ++generation_;
  switch (byte) {
    case bell: return true;
    case backspace:
      if (cursor_x_ > w.left) --cursor_x_;
      return false;
    case carriage_return: cursor_x_ = w.left; return false;
    case line_feed: next_row(w, scroll_window); return false;
    default: break;
  }
  memory_[at(cursor_x_, cursor_y_)] = byte;
  memory_[at(cursor_x_, cursor_y_) + 1] = attribute_;
  if (++cursor_x_ > w.right) {
    cursor_x_ = w.left;
    next_row(w, scroll_window);
  }
  return false;
}

bool TextScreen::teletype(std::uint8_t byte) {
  const TextRect all = whole();
  ++generation_;
  switch (byte) {
    case bell: return true;
    case backspace:
      if (cursor_x_ > 0) --cursor_x_;
      return false;
    case tab: {
      const int stop = std::min((cursor_x_ / 8 + 1) * 8, columns());
      while (cursor_x_ < stop) teletype(blank);
      return false;
    }
    case carriage_return: cursor_x_ = 0; return false;
    case line_feed:
      cursor_x_ = 0;
      next_row(all, true);
      return false;
    default: break;
  }
  memory_[at(cursor_x_, cursor_y_)] = byte;
  memory_[at(cursor_x_, cursor_y_) + 1] = attribute_;
  if (++cursor_x_ >= columns()) {
    cursor_x_ = 0;
    next_row(all, true);
  }
  return false;
}

void TextScreen::fill(const TextRect& area, std::uint8_t attribute) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      memory_[at(x, y)] = blank;
      memory_[at(x, y) + 1] = attribute;
    }
  }
  ++generation_;
}

void TextScreen::clear_window() {
  fill(window_, attribute_);
  cursor_x_ = window_.left;
  cursor_y_ = window_.top;
}

void TextScreen::clear_to_end_of_line() {
  if (cursor_x_ > window_.right || cursor_y_ < window_.top || cursor_y_ > window_.bottom) return;
  fill({std::max(cursor_x_, window_.left), cursor_y_, window_.right, cursor_y_}, attribute_);
}

void TextScreen::insert_line() {
  if (cursor_y_ < window_.top || cursor_y_ > window_.bottom) return;
  scroll({window_.left, cursor_y_, window_.right, window_.bottom}, -1, attribute_);
}

void TextScreen::delete_line() {
  if (cursor_y_ < window_.top || cursor_y_ > window_.bottom) return;
  scroll({window_.left, cursor_y_, window_.right, window_.bottom}, 1, attribute_);
}

void TextScreen::scroll(const TextRect& area, int lines, std::uint8_t attribute) {
  const TextRect a{std::max(area.left, 0), std::max(area.top, 0),
                   std::min(area.right, columns() - 1), std::min(area.bottom, rows() - 1)};
  if (a.left > a.right || a.top > a.bottom || lines == 0) return;
  const int h = a.height();
  const int n = std::clamp(lines, -h, h);
  const auto bytes = std::size_t(a.width()) * 2;
  if (n > 0) {
    for (int y = a.top; y + n <= a.bottom; ++y)
      std::copy_n(&memory_[at(a.left, y + n)], bytes, &memory_[at(a.left, y)]);
    fill({a.left, a.bottom - n + 1, a.right, a.bottom}, attribute);
  } else {
    for (int y = a.bottom; y + n >= a.top; --y)
      std::copy_n(&memory_[at(a.left, y + n)], bytes, &memory_[at(a.left, y)]);
    fill({a.left, a.top, a.right, a.top - n - 1}, attribute);
  }
}

bool TextScreen::get_block(const TextRect& area, std::span<std::uint8_t> block) const {
  if (!holds(area)) return false;
  const auto bytes = std::size_t(area.width()) * 2;
  if (block.size() < bytes * std::size_t(area.height())) return false;
  for (int y = area.top; y <= area.bottom; ++y)
    std::copy_n(&memory_[at(area.left, y)], bytes, &block[std::size_t(y - area.top) * bytes]);
  return true;
}

bool TextScreen::put_block(const TextRect& area, std::span<const std::uint8_t> block) {
  if (!holds(area)) return false;
  const auto bytes = std::size_t(area.width()) * 2;
  if (block.size() < bytes * std::size_t(area.height())) return false;
  for (int y = area.top; y <= area.bottom; ++y)
    std::copy_n(&block[std::size_t(y - area.top) * bytes], bytes, &memory_[at(area.left, y)]);
  ++generation_;
  return true;
}

bool TextScreen::move_block(const TextRect& area, int to_x, int to_y) {
  const TextRect to{to_x, to_y, to_x + area.width() - 1, to_y + area.height() - 1};
  if (!holds(area) || !holds(to)) return false;
  std::vector<std::uint8_t> block(std::size_t(area.width()) * std::size_t(area.height()) * 2);
  get_block(area, block);
  return put_block(to, block);
}

}  // namespace wirekit::surface
