// Scaling by salient colour (a box shows its most frequent non-background index, so thin
// lines and single dots survive), the escape-code encoding of changed cells, and the nearest
// colour at each terminal depth.
#include "surface/backends/terminal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace wirekit::surface {
namespace {

int distance(Rgb8 a, int r, int g, int b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

// The 256-colour index nearest to `c`: the 6x6x6 cube (16-231) or the grey ramp (232-255).
int nearest_256(Rgb8 c) {
  static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  auto nearest_level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
    return best;
  };
  const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cube_distance = distance(c, levels[r], levels[g], levels[b]);
  // Grey i (0-23) is 8 + 10 i in every channel.
  const int mean = (c.r + c.g + c.b) / 3;
  const int grey = std::clamp((mean - 8 + 5) / 10, 0, 23);
  const int grey_level = 8 + 10 * grey;
  return distance(c, grey_level, grey_level, grey_level) < cube_distance ? 232 + grey : cube;
}

// The ANSI colour (0-7 normal, 8-15 bright) nearest to `c`, taking them as the VGA shows them.
int nearest_16(Rgb8 c) {
  static constexpr Rgb8 ansi[16] = {
      {0, 0, 0},       {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
      {0, 0, 170},     {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
      {85, 85, 85},    {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
      {85, 85, 255},   {255, 85, 255}, {85, 255, 255}, {255, 255, 255}};
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (distance(c, ansi[i].r, ansi[i].g, ansi[i].b) < distance(c, ansi[best].r, ansi[best].g, ansi[best].b))
      best = i;
  return best;
}

void append_colour(std::string& out, ColourDepth depth, bool foreground, Rgb8 c) {
  out += "\x1b[";
  out += TerminalFrame::colour_code(depth, foreground, c);
  out += 'm';
}

void move_to(std::string& out, int row, int col) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string TerminalFrame::colour_code(ColourDepth depth, bool foreground, Rgb8 c) {
  char buf[24];
  int n = 0;
  switch (depth) {
    case ColourDepth::true_colour:
      n = std::snprintf(buf, sizeof buf, "%d;2;%d;%d;%d", foreground ? 38 : 48, c.r, c.g, c.b);
      break;
    case ColourDepth::indexed_256:
      n = std::snprintf(buf, sizeof buf, "%d;5;%d", foreground ? 38 : 48, nearest_256(c));
      break;
    case ColourDepth::ansi_16: {
      const int i = nearest_16(c);
      n = std::snprintf(buf, sizeof buf, "%d", (foreground ? 30 : 40) + (i < 8 ? i : 60 + i - 8));
      break;
    }
  }
  return std::string(buf, static_cast<std::size_t>(n));
}

TerminalFrame::Size TerminalFrame::picture_size(Size t) {
  const int avail_w = std::max(1, t.cols), avail_h = std::max(2, t.rows * 2);
  // Scale = min(avail_w / 640, avail_h / 480, 1), kept in integers.
  int w = Screen::width, h = Screen::height;
  if (avail_w * Screen::height < avail_h * Screen::width) {
    if (avail_w < w) { w = avail_w; h = avail_w * Screen::height / Screen::width; }
  } else if (avail_h < h) {
    h = avail_h;
    w = avail_h * Screen::width / Screen::height;
  }
  return {std::max(1, w), std::max(2, h & ~1)};
}

void TerminalFrame::sample(const Screen& screen, Size pic) {
  scaled_.assign(static_cast<std::size_t>(pic.cols) * static_cast<std::size_t>(pic.rows), 0);
  // The visual page, whatever its mode's size, fills the 4:3 picture: each axis scaled apart.
  const auto px = screen.shown_pixels();
  const int w = screen.shown_width(), h = screen.shown_height();
  for (int oy = 0; oy < pic.rows; ++oy) {
    const int y0 = oy * h / pic.rows;
    const int y1 = std::max(y0 + 1, (oy + 1) * h / pic.rows);
    for (int ox = 0; ox < pic.cols; ++ox) {
      const int x0 = ox * w / pic.cols;
      const int x1 = std::max(x0 + 1, (ox + 1) * w / pic.cols);
      std::array<int, 16> count{};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          ++count[px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)]];
      std::uint8_t best = 0;
      int best_count = 0;
      for (std::uint8_t i = 1; i < 16; ++i) {
        if (count[i] > best_count) {
          best = i;
          best_count = count[i];
        }
      }
      scaled_[static_cast<std::size_t>(oy) * static_cast<std::size_t>(pic.cols) +
              static_cast<std::size_t>(ox)] = best;
    }
  }
}

void TerminalFrame::encode(const Screen& screen, Size terminal, std::string& out) {
  const Size pic = picture_size(terminal);
  const int cell_rows = pic.rows / 2;
  const bool full = cells_.empty() || terminal.cols != terminal_.cols ||
                    terminal.rows != terminal_.rows;
  if (full) {
    terminal_ = terminal;
    cells_.assign(static_cast<std::size_t>(pic.cols) * static_cast<std::size_t>(cell_rows),
                  Cell{{1, 2, 3}, {4, 5, 6}});  // matches no real cell: everything is sent
    out += "\x1b[0m\x1b[2J";
  }
  sample(screen, pic);
  std::array<Rgb8, 16> colour{};
  for (int i = 0; i < 16; ++i) colour[static_cast<std::size_t>(i)] = screen.shown_colour(i);

  const int row0 = std::max(0, (terminal.rows - cell_rows) / 2);
  const int col0 = std::max(0, (terminal.cols - pic.cols) / 2);
  bool have_fg = false, have_bg = false, cursor_ok = false;
  Rgb8 fg{}, bg{};
  for (int r = 0; r < cell_rows; ++r) {
    cursor_ok = false;
    for (int c = 0; c < pic.cols; ++c) {
      const auto at = static_cast<std::size_t>(r) * static_cast<std::size_t>(pic.cols) +
                      static_cast<std::size_t>(c);
      const auto top = scaled_[std::size_t(2 * r) * std::size_t(pic.cols) + std::size_t(c)];
      const auto bottom = scaled_[std::size_t(2 * r + 1) * std::size_t(pic.cols) + std::size_t(c)];
      const Cell cell{colour[top], colour[bottom]};
      if (cell == cells_[at]) {
        cursor_ok = false;
        continue;
      }
      cells_[at] = cell;
      if (!cursor_ok) move_to(out, row0 + r, col0 + c);
      cursor_ok = true;
      if (!have_bg || !(bg == cell.bottom)) {
        append_colour(out, depth_, false, cell.bottom);
        bg = cell.bottom;
        have_bg = true;
      }
      if (cell.top == cell.bottom) {
        out += ' ';
        continue;
      }
      if (!have_fg || !(fg == cell.top)) {
        append_colour(out, depth_, true, cell.top);
        fg = cell.top;
        have_fg = true;
      }
      out += "\xe2\x96\x80";  // upper half block: top pixel in the foreground colour
    }
  }
  if (!out.empty()) out += "\x1b[0m";
}

}  // namespace wirekit::surface
