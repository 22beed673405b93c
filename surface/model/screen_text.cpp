// Graphics text on the screen model: the box of a justified string, bitmap glyphs scaled by
// whole factors, stroked glyphs scaled by exact fractions, all collected in a mask first.
#include "surface/model/screen_text.h"

#include <algorithm>
#include <bit>

#include "surface/model/font_data.h"

namespace wirekit::surface {
namespace {

// Start of a box of `size` pixels placed at `at`: 0 from it, 1 centred on it, 2 up to it.
std::int64_t place(std::int64_t at, std::int64_t size, int justify) {
  if (justify == 1) return at - size / 2;
  if (justify == 2) return at - size + 1;
  return at;
}

}  // namespace

TextClip viewport_clip(const Screen& screen) {
  const Viewport& v = screen.viewport();
  if (v.clip) return {v.left, v.top, v.left, v.top, v.right, v.bottom};
  return {v.left, v.top, 0, 0, screen.page_width() - 1, screen.page_height() - 1};
}

void TextPainter::Sink::begin(Screen& screen, const TextClip& clip) {
  screen_ = &screen;
  origin_x_ = clip.origin_x;
  origin_y_ = clip.origin_y;
  const int left = clip.left, top = clip.top, right = clip.right, bottom = clip.bottom;
  direct_ = screen.write_mode() != 1;
  colour_ = screen.color();
  written_ = 0;
  if (!direct_ && bits_.empty()) bits_.assign(std::size_t{Screen::width} * Screen::height, 0);
  left_ = std::max(left, 0);
  top_ = std::max(top, 0);
  right_ = std::min(right, screen.page_width() - 1);
  bottom_ = std::min(bottom, screen.page_height() - 1);
  dirty_l_ = Screen::width;
  dirty_t_ = Screen::height;
  dirty_r_ = dirty_b_ = -1;
}

void TextPainter::Sink::mark(int x, int y) {
  bits_[std::size_t(y) * Screen::width + std::size_t(x)] = 1;
  dirty_l_ = std::min(dirty_l_, x);
  dirty_r_ = std::max(dirty_r_, x);
  dirty_t_ = std::min(dirty_t_, y);
  dirty_b_ = std::max(dirty_b_, y);
}

// Both ends included. The position along the major axis steps by one; the other is rounded.
// Only the steps inside the rectangle along the major axis are visited, so a line far longer
// than the screen costs no more than one across it.
void TextPainter::Sink::line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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
  if (first > last) return;
  // The minor position at step i is scaled(i, d, n): kept as a quotient q and remainder r of
  // (2 i |d| + n) / 2n, which grow by one step at a time.
  const std::int64_t d = x_major ? dy : dx, ad = d < 0 ? -d : d, sign = d < 0 ? -1 : 1;
  const std::int64_t minor0 = x_major ? y0 : x0;
  std::int64_t q = 0, r = n;  // at step 0; a line cut by the rectangle starts further in
  if (first > 0) {
    q = (2 * first * ad + n) / (2 * n);
    r = (2 * first * ad + n) % (2 * n);
  }
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = start + i * step, minor = minor0 + sign * q;
    if (x_major) set(major, minor);
    else set(minor, major);
    r += 2 * ad;
    if (r >= 2 * n) {
      r -= 2 * n;
      ++q;
    }
  }
}

std::size_t TextPainter::Sink::finish() {
  for (int y = dirty_t_; y <= dirty_b_; ++y) {
    std::uint8_t* row = bits_.data() + std::size_t(y) * Screen::width;
    for (int x = dirty_l_; x <= dirty_r_; ++x) {
      if (row[x] == 0) continue;
      row[x] = 0;
      screen_->put_pixel(x - origin_x_, y - origin_y_, screen_->pixel(x, y) ^ colour_);
      ++written_;
    }
  }
  dirty_r_ = dirty_b_ = -1;
  return written_;
}

void TextPainter::plot(std::int64_t u, std::int64_t v) {
  if (vertical_) sink_.set(box_left_ + v, box_top_ + length_ - 1 - u);
  else sink_.set(box_left_ + u, box_top_ + v);
}

void TextPainter::segment(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) {
  if (vertical_) {
    const std::int64_t bottom = box_top_ + length_ - 1;
    sink_.line(box_left_ + v0, bottom - u0, box_left_ + v1, bottom - u1);
  } else {
    sink_.line(box_left_ + u0, box_top_ + v0, box_left_ + u1, box_top_ + v1);
  }
}

std::size_t TextPainter::draw(Screen& screen, const TextStyle& style, const TextClip& clip,
                              int x, int y, std::string_view text) {
  const std::int64_t ax = std::int64_t{clip.origin_x} + x, ay = std::int64_t{clip.origin_y} + y;
  sink_.begin(screen, clip);
  if (sink_.empty() || text.empty()) return 0;
  length_ = text_length(style, text);
  const std::int64_t thickness = text_thickness(style);
  vertical_ = style.direction == 1;
  const std::int64_t box_w = vertical_ ? thickness : length_;
  const std::int64_t box_h = vertical_ ? length_ : thickness;
  box_left_ = place(ax, box_w, style.horiz);
  // Vertical justification counts from the bottom: 0 puts the box's bottom row at y.
  box_top_ = place(ay, box_h, 2 - style.vert);
  // Characters wholly outside the clip rectangle along the text are passed over unseen.
  if (vertical_) {
    const std::int64_t bottom = box_top_ + length_ - 1;
    seen_u0_ = bottom - sink_.bottom();
    seen_u1_ = bottom - sink_.top();
  } else {
    seen_u0_ = sink_.left() - box_left_;
    seen_u1_ = sink_.right() - box_left_;
  }
  if (style.font == bitmap_font) draw_bitmap(style, text);
  else draw_stroked(style, text);
  return sink_.finish();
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
      // Lit pixels only: the lowest set bit is the rightmost pixel.
      for (unsigned bits = rows[r]; bits != 0; bits &= bits - 1) {
        const int col = 7 - std::countr_zero(bits);
        for (int j = 0; j < s.fy; ++j)
          for (int i = 0; i < s.fx; ++i) plot(u0 + col * s.fx + i, std::int64_t{r} * s.fy + j);
      }
    }
    u0 += 8 * s.fx;
  }
}

void TextPainter::prepare(const StrokeScale& s, int cap_top) {
  const std::int64_t m = 2 * s.dx;
  if (s.nx != scale_.nx || s.dx != scale_.dx) {
    for (int x = -128; x < 128; ++x) {
      const std::int64_t o = x * s.nx;
      std::int64_t q = o / m, r = o % m;
      if (r < 0) {
        r += m;
        --q;
      }
      offset_q_[x + 128] = q;
      offset_r_[x + 128] = r;
    }
  }
  if (s.ny != scale_.ny || s.dy != scale_.dy || cap_top != cap_top_)
    for (int y = -128; y < 128; ++y) across_[y + 128] = scaled(y - cap_top, s.ny, s.dy);
  scale_ = s;
  cap_top_ = cap_top;
}

// scaled(base + x, nx, dx), from base * nx = base_q * 2dx + base_r and the table for x.
std::int64_t TextPainter::along(std::int64_t base_q, std::int64_t base_r, std::int64_t base,
                                int x) const {
  const std::int64_t m = 2 * scale_.dx;
  if ((base + x) * scale_.nx < 0) return scaled(base + x, scale_.nx, scale_.dx);
  std::int64_t rest = 2 * base_r + 2 * offset_r_[x + 128] + scale_.dx;
  std::int64_t u = 2 * base_q + 2 * offset_q_[x + 128];
  for (; rest >= m; rest -= m) ++u;  // at most four times
  return u;
}

void TextPainter::draw_stroked(const TextStyle& style, std::string_view text) {
  const auto& f = font_data::stroked[style.font - 1];
  const StrokeScale s = stroke_scale(style);
  prepare(s, f.cap_top);
  std::int64_t pen = 0;  // font units from the box's start to the glyph's left bound
  for (unsigned char c : text) {
    if (c < 32 || c > 127) continue;
    const auto& g = f.glyphs[c - 32];
    // Points lie within 255 units of the glyph's left bound.
    if (!visible(scaled(pen - 256, s.nx, s.dx), scaled(pen + 256, s.nx, s.dx))) {
      pen += g.right - g.left;
      continue;
    }
    const std::int64_t base = pen - g.left, b = base * s.nx, m = 2 * s.dx;
    std::int64_t base_q = b / m, base_r = b % m;
    if (base_r < 0) {
      base_r += m;
      --base_q;
    }
    const std::int8_t* p = f.points + 2 * std::size_t(g.first);
    bool down = false;
    std::int64_t pu = 0, pv = 0;
    for (std::uint16_t k = 0; k < g.count; ++k, p += 2) {
      if (p[0] == font_data::pen_up) {
        down = false;
        continue;
      }
      const std::int64_t u = along(base_q, base_r, base, p[0]), v = across_[p[1] + 128];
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
