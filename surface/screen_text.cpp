// Graphics text on the screen model: the box of a justified string, bitmap glyphs scaled by
// whole factors, stroked glyphs scaled by exact fractions, all collected in a mask first.
#include "surface/screen_text.h"

#include <algorithm>

#include "surface/font_data.h"

namespace wirekit::surface {
namespace {

// Start of a box of `size` pixels placed at `at`: 0 from it, 1 centred on it, 2 up to it.
std::int64_t place(std::int64_t at, std::int64_t size, int justify) {
  if (justify == 1) return at - size / 2;
  if (justify == 2) return at - size + 1;
  return at;
}

}  // namespace

void TextPainter::Mask::begin(int left, int top, int right, int bottom) {
  if (bits_.empty()) bits_.assign(std::size_t{Screen::width} * Screen::height, 0);
  left_ = std::max(left, 0);
  top_ = std::max(top, 0);
  right_ = std::min(right, Screen::width - 1);
  bottom_ = std::min(bottom, Screen::height - 1);
  dirty_l_ = Screen::width;
  dirty_t_ = Screen::height;
  dirty_r_ = dirty_b_ = -1;
}

void TextPainter::Mask::set(std::int64_t x, std::int64_t y) {
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
  const int xi = int(x), yi = int(y);
  bits_[std::size_t(yi) * Screen::width + std::size_t(xi)] = 1;
  dirty_l_ = std::min(dirty_l_, xi);
  dirty_r_ = std::max(dirty_r_, xi);
  dirty_t_ = std::min(dirty_t_, yi);
  dirty_b_ = std::max(dirty_b_, yi);
}

// Both ends included. The position along the major axis steps by one; the other is rounded.
// Only the steps inside the rectangle along the major axis are visited, so a line far longer
// than the screen costs no more than one across it.
void TextPainter::Mask::line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  if (std::max(x0, x1) < left_ || std::min(x0, x1) > right_ || std::max(y0, y1) < top_ ||
      std::min(y0, y1) > bottom_)
    return;
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t n = x_major ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  if (n == 0) {
    set(x0, y0);
    return;
  }
  const std::int64_t start = x_major ? x0 : y0, step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t lo = x_major ? left_ : top_, hi = x_major ? right_ : bottom_;
  const std::int64_t a = step > 0 ? lo - start : start - hi, b = step > 0 ? hi - start : start - lo;
  const std::int64_t first = std::max<std::int64_t>(a, 0), last = std::min(b, n);
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = start + i * step;
    if (x_major) set(major, y0 + scaled(i, dy, n));
    else set(x0 + scaled(i, dx, n), major);
  }
}

std::size_t TextPainter::Mask::flush(Screen& screen) {
  std::size_t written = 0;
  const bool exclusive = screen.write_mode() == 1;
  const int colour = screen.color();
  for (int y = dirty_t_; y <= dirty_b_; ++y) {
    std::uint8_t* row = bits_.data() + std::size_t(y) * Screen::width;
    for (int x = dirty_l_; x <= dirty_r_; ++x) {
      if (row[x] == 0) continue;
      row[x] = 0;
      screen.put_pixel(x, y, exclusive ? screen.pixel(x, y) ^ colour : colour);
      ++written;
    }
  }
  dirty_r_ = dirty_b_ = -1;
  return written;
}

void TextPainter::plot(std::int64_t u, std::int64_t v) {
  if (vertical_) mask_.set(box_left_ + v, box_top_ + length_ - 1 - u);
  else mask_.set(box_left_ + u, box_top_ + v);
}

void TextPainter::segment(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) {
  if (vertical_) {
    const std::int64_t bottom = box_top_ + length_ - 1;
    mask_.line(box_left_ + v0, bottom - u0, box_left_ + v1, bottom - u1);
  } else {
    mask_.line(box_left_ + u0, box_top_ + v0, box_left_ + u1, box_top_ + v1);
  }
}

std::size_t TextPainter::draw(Screen& screen, const TextStyle& style, const TextClip& clip,
                              int x, int y, std::string_view text) {
  const std::int64_t ax = std::int64_t{clip.origin_x} + x, ay = std::int64_t{clip.origin_y} + y;
  mask_.begin(clip.left, clip.top, clip.right, clip.bottom);
  if (mask_.empty() || text.empty()) return 0;
  length_ = text_length(style, text);
  const std::int64_t thickness = text_thickness(style);
  vertical_ = style.direction == 1;
  const std::int64_t box_w = vertical_ ? thickness : length_, box_h = vertical_ ? length_ : thickness;
  box_left_ = place(ax, box_w, style.horiz);
  // Vertical justification counts from the bottom: 0 puts the box's bottom row at y.
  box_top_ = place(ay, box_h, 2 - style.vert);
  // Characters wholly outside the clip rectangle along the text are passed over unseen.
  if (vertical_) {
    const std::int64_t bottom = box_top_ + length_ - 1;
    seen_u0_ = bottom - mask_.bottom();
    seen_u1_ = bottom - mask_.top();
  } else {
    seen_u0_ = mask_.left() - box_left_;
    seen_u1_ = mask_.right() - box_left_;
  }
  if (style.font == bitmap_font) draw_bitmap(style, text);
  else draw_stroked(style, text);
  return mask_.flush(screen);
}

void TextPainter::draw_bitmap(const TextStyle& style, std::string_view text) {
  const BitmapScale s = bitmap_scale(style);
  std::int64_t u0 = 0;
  for (unsigned char c : text) {
    if (!visible(u0, u0 + 8 * s.fx - 1)) {
      u0 += 8 * s.fx;
      continue;
    }
    const std::uint8_t* rows = font_data::bitmap[c];
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 8; ++col) {
        if (!(rows[r] & (0x80 >> col))) continue;
        for (int j = 0; j < s.fy; ++j)
          for (int i = 0; i < s.fx; ++i) plot(u0 + col * s.fx + i, std::int64_t{r} * s.fy + j);
      }
    }
    u0 += 8 * s.fx;
  }
}

void TextPainter::draw_stroked(const TextStyle& style, std::string_view text) {
  const auto& f = font_data::stroked[style.font - 1];
  const StrokeScale s = stroke_scale(style);
  std::int64_t pen = 0;  // font units from the box's start to the glyph's left bound
  for (unsigned char c : text) {
    if (c < 32 || c > 127) continue;
    const auto& g = f.glyphs[c - 32];
    // Points lie within 255 units of the glyph's left bound.
    if (!visible(scaled(pen - 256, s.nx, s.dx), scaled(pen + 256, s.nx, s.dx))) {
      pen += g.right - g.left;
      continue;
    }
    const std::int8_t* p = f.points + 2 * std::size_t(g.first);
    bool down = false;
    std::int64_t pu = 0, pv = 0;
    for (std::uint16_t k = 0; k < g.count; ++k, p += 2) {
      if (p[0] == font_data::pen_up) {
        down = false;
        continue;
      }
      const std::int64_t u = scaled(pen + p[0] - g.left, s.nx, s.dx);
      const std::int64_t v = scaled(p[1] - f.cap_top, s.ny, s.dy);
      if (down) segment(pu, pv, u, v);
      else if (k + 1 == g.count || p[2] == font_data::pen_up) plot(u, v);  // a lone dot
      pu = u;
      pv = v;
      down = true;
    }
    pen += g.right - g.left;
  }
}

}  // namespace wirekit::surface
