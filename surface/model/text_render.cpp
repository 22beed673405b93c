// Drawing the text screen into palette indices: glyphs, attributes, blink and cursor.
#include "surface/model/text_render.h"

#include <algorithm>

#include "surface/model/font_data.h"

namespace wirekit::surface {
namespace {

using std::chrono::steady_clock;

// The VGA's frame: 70 a second; characters blink every 16 frames, the cursor every 8.
constexpr auto frame = std::chrono::nanoseconds(1'000'000'000 / 70);
constexpr long characters_frames = 16, cursor_frames = 8;

// The EGA colour of palette index i under the default palette (brown is hardware colour 20).
std::array<std::uint8_t, 3> default_colour(int i) {
  static constexpr std::uint8_t levels[16][3] = {
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
      {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
      {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
  const auto& l = levels[i & 15];
  return {l[0], l[1], l[2]};
}

}  // namespace

CellLook cell_look(const TextMode& mode, std::uint8_t attr) {
  const bool blink = (attr & 0x80) != 0;
  if (mode.colours != TextColours::mono)
    return {std::uint8_t(attr & 15), std::uint8_t((attr >> 4) & 7), blink, false};
  const int fg = attr & 7, bg = (attr >> 4) & 7;
  if (bg == 7 && fg == 0) return {0, 7, blink, false};
  if (fg == 0 && bg == 0) return {0, 0, blink, false};
  return {std::uint8_t((attr & 8) != 0 ? 15 : 7), 0, blink, fg == 1 && bg == 0};
}

std::span<const std::uint8_t> bios_glyph(int cell_height, std::uint8_t ch) {
  if (cell_height == 8) return font_data::bitmap[ch];
  if (cell_height == 14) return font_data::bitmap14[ch];
  return font_data::bitmap16[ch];
}

BlinkPhase blink_phase(steady_clock::duration elapsed) {
  const long frames = static_cast<long>(std::max<steady_clock::duration::rep>(0, elapsed / frame));
  return {(frames / characters_frames) % 2 == 0, (frames / cursor_frames) % 2 == 0};
}

steady_clock::duration until_blink_changes(steady_clock::duration elapsed) {
  const auto period = frame * cursor_frames;
  if (elapsed < steady_clock::duration::zero()) return -elapsed;
  const auto into = std::chrono::duration_cast<steady_clock::duration>(elapsed % period);
  return std::chrono::duration_cast<steady_clock::duration>(period) - into;
}

bool text_blinks(const TextScreen& text) {
  if (text.cursor_shape() != CursorShape::none) return true;
  const auto cells = text.memory().first(text.shown_bytes());
  for (std::size_t i = 1; i < cells.size(); i += 2)
    if ((cells[i] & 0x80) != 0) return true;
  return false;
}

int text_width(const TextMode& mode) { return mode.columns * 8; }
int text_height(const TextMode& mode) { return mode.rows * mode.cell_height; }

Colours3 text_colours(const TextMode& mode) {
  Colours3 colours{};
  for (int i = 0; i < 16; ++i) {
    auto c = default_colour(i);
    if (mode.colours == TextColours::grey) {
      // 30% red, 59% green, 11% blue, as the DAC summed them into a grey.
      const auto grey = static_cast<std::uint8_t>((30 * c[0] + 59 * c[1] + 11 * c[2] + 50) / 100);
      c = {grey, grey, grey};
    }
    colours[std::size_t(i)] = c;
  }
  return colours;
}

void render_text(const TextScreen& text, BlinkPhase phase, std::span<std::uint8_t> out) {
  const TextMode& mode = text.mode();
  const int w = text_width(mode), h = mode.cell_height;
  if (out.size() < std::size_t(w) * std::size_t(text_height(mode))) return;
  const auto [cursor_top, cursor_bottom] = text.cursor_rows();
  for (int row = 0; row < mode.rows; ++row) {
    for (int col = 0; col < mode.columns; ++col) {
      const std::uint8_t attr = text.attribute_at(col, row);
      const CellLook cell = cell_look(mode, attr);
      const bool hidden = cell.blink && !phase.characters;
      const auto glyph = bios_glyph(h, text.character(col, row));
      const bool cursor_here = phase.cursor && col == text.cursor_x() && row == text.cursor_y();
      for (int y = 0; y < h; ++y) {
        unsigned bits = hidden ? 0u : glyph[std::size_t(y)];
        if (cell.underline && y == h - 1 && !hidden) bits = 0xFF;
        // The cursor is drawn in the cell's foreground colour over its rows.
        if (cursor_here && y >= cursor_top && y <= cursor_bottom) bits = 0xFF;
        std::uint8_t* p = out.data() + std::size_t(row * h + y) * std::size_t(w) + std::size_t(col) * 8;
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80u >> x)) != 0 ? cell.fg : cell.bg;
      }
    }
  }
}

}  // namespace wirekit::surface
