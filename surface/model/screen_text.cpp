// Graphics text on the screen model: the box of a justified string, bitmap glyphs scaled by
// whole factors (each lit pixel a block, clipped before it is filled), stroked glyphs scaled by
// exact fractions and drawn by the line kernel.
#include "surface/model/screen_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "surface/model/bit_spread.h"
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

void TextPainter::Sink::begin(Screen& screen, const TextClip& clip, bool may_overlap) {
  screen_ = &screen;
  page_ = screen.active_buffer();
  op_ = screen.write_mode() == 1 ? LineOp::exclusive_or : LineOp::copy;
  masked_ = may_overlap && op_ == LineOp::exclusive_or;
  colour_ = static_cast<std::uint8_t>(screen.color());
  written_ = 0;
  if (masked_ && bits_.empty()) bits_.assign(std::size_t{Screen::width} * Screen::height, 0);
  // Within the page, and within the screen's own clip as every pixel it draws is.
  const TextClip own = viewport_clip(screen);
  left_ = std::max({clip.left, own.left, 0});
  top_ = std::max({clip.top, own.top, 0});
  right_ = std::min({clip.right, own.right, screen.page_width() - 1});
  bottom_ = std::min({clip.bottom, own.bottom, screen.page_height() - 1});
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

void TextPainter::Sink::fill(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                             std::int64_t y1) {
  const int l = int(std::max<std::int64_t>(x0, left_)), r = int(std::min<std::int64_t>(x1, right_));
  const int t = int(std::max<std::int64_t>(y0, top_)), b = int(std::min<std::int64_t>(y1, bottom_));
  if (l > r || t > b) return;
  if (masked_) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) mark(x, y);
    return;
  }
  const auto n = std::size_t(r - l + 1);
  for (int y = t; y <= b; ++y) {
    std::uint8_t* p = page_.pixels + std::ptrdiff_t{y} * page_.stride + l;
    if (op_ == LineOp::copy) {
      std::memset(p, colour_, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(p[i] ^ colour_);
    }
  }
  written_ += n * std::size_t(b - t + 1);
}

void TextPainter::Sink::row8(std::int64_t x, std::int64_t y, unsigned bits) {
  if (y < top_ || y > bottom_ || x + 7 < left_ || x > right_) return;
  std::uint8_t* row = page_.pixels + std::ptrdiff_t(y) * page_.stride;
  if (x < left_ || x + 7 > right_) {
    for (int k = 0; k < 8; ++k)
      if ((bits >> (7 - k)) & 1u) set(x + k, y);
    return;
  }
  written_ += put8(row + x, bits);
}

namespace {

// Eight pixels at once: the lit bytes take the colour (or are exclusive-ored with it). Returns
// how many are lit (the sum of the spread bytes, gathered in the top byte).
template <LineOp op>
std::size_t put8(std::uint8_t* p, unsigned bits, std::uint8_t colour) {
  const std::uint64_t lit = spread_bits[bits & 0xFFu];
  const std::uint64_t old = load8(p);
  store8(p, op == LineOp::copy ? (old & ~(lit * 0xFF)) | lit * colour : old ^ lit * colour);
  return std::size_t((lit * 0x0101010101010101u) >> 56);
}

// Unscaled glyphs side by side from p, eight rows each; the state is in locals, as the stores
// could alias it.
template <LineOp op>
void put_glyphs(std::uint8_t* p, std::ptrdiff_t stride, std::string_view text,
                std::uint8_t colour) {
  for (unsigned char c : text) {
    std::uint8_t* q = p;
    for (const std::uint8_t bits : font_data::bitmap[c]) {
      put8<op>(q, bits, colour);
      q += stride;
    }
    p += 8;
  }
}

// The lit pixels of each glyph of the bitmap font.
const std::array<std::uint8_t, 256>& glyph_pixels() {
  static const auto counts = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < 256; ++c)
      for (const std::uint8_t bits : font_data::bitmap[c])
        t[c] = static_cast<std::uint8_t>(t[c] + std::popcount(bits));
    return t;
  }();
  return counts;
}

}  // namespace

std::size_t TextPainter::Sink::put8(std::uint8_t* p, unsigned bits) const {
  return op_ == LineOp::copy ? surface::put8<LineOp::copy>(p, bits, colour_)
                             : surface::put8<LineOp::exclusive_or>(p, bits, colour_);
}

void TextPainter::Sink::glyphs8(std::int64_t x, std::int64_t y, std::string_view text) {
  std::uint8_t* p = page_.pixels + std::ptrdiff_t(y) * page_.stride + std::ptrdiff_t(x);
  if (op_ == LineOp::copy)
    put_glyphs<LineOp::copy>(p, page_.stride, text, colour_);
  else
    put_glyphs<LineOp::exclusive_or>(p, page_.stride, text, colour_);
  const auto& lit = glyph_pixels();
  for (unsigned char c : text) written_ += lit[c];
}

// Out of line, so that the walk has the registers to itself.
[[gnu::noinline]] void TextPainter::Sink::line_inside(int x0, int y0, int x1, int y1) {
  written_ += draw_unclipped(page_.pixels, page_.stride, x0, y0, x1, y1, colour_, op_);
}

[[gnu::noinline]] void TextPainter::Sink::strokes_inside(
    const int* xs, const int* ys, const std::array<std::uint16_t, 2>* strokes,
    std::uint32_t count) {
  std::uint8_t* const pixels = page_.pixels;  // in locals: the stores could alias the state
  const std::ptrdiff_t stride = page_.stride;
  const std::uint8_t colour = colour_;
  const LineOp op = op_;
  std::size_t n = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const auto [a, b] = strokes[k];
    n += draw_unclipped(pixels, stride, xs[a], ys[a], xs[b], ys[b], colour, op);
  }
  written_ += n;
}

// Both ends included. The position along the major axis steps by one; the other is rounded
// from the first end, halves toward the second: the line kernel's walk, which takes every
// line within its coordinate limit (into the mask when there is one).
void TextPainter::Sink::line_outside(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                     std::int64_t y1) {
  if (std::max(x0, x1) < left_ || std::min(x0, x1) > right_ || std::max(y0, y1) < top_ ||
      std::min(y0, y1) > bottom_)
    return;
  constexpr std::int64_t limit = line_coordinate_limit;
  if (std::max({x0, y0, x1, y1}) > limit || std::min({x0, y0, x1, y1}) < -limit)
    return walk(x0, y0, x1, y1);
  const ClipRect clip{left_, top_, right_, bottom_};
  const int ax = int(x0), ay = int(y0), bx = int(x1), by = int(y1);
  if (!masked_) {
    std::size_t drawn = 0;
    draw_line(page_, clip, ax, ay, bx, by, colour_, op_, false, &drawn);
    written_ += drawn;
    return;
  }
  const PixelBuffer mask{bits_.data(), Screen::width, Screen::height, Screen::width};
  std::size_t drawn = 0;
  draw_line(mask, clip, ax, ay, bx, by, 1, LineOp::copy, false, &drawn);
  if (drawn == 0) return;
  // The mask is read back over the box of the line within the clip.
  dirty_l_ = std::min(dirty_l_, std::max(std::min(ax, bx), left_));
  dirty_r_ = std::max(dirty_r_, std::min(std::max(ax, bx), right_));
  dirty_t_ = std::min(dirty_t_, std::max(std::min(ay, by), top_));
  dirty_b_ = std::max(dirty_b_, std::min(std::max(ay, by), bottom_));
}

// The same walk for lines beyond the kernel's limit: only the steps inside the rectangle along
// the major axis are visited, so a line far longer than the screen costs no more than one
// across it.
void TextPainter::Sink::walk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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
    std::uint8_t* pix = page_.pixels + std::ptrdiff_t{y} * page_.stride;
    for (int x = dirty_l_; x <= dirty_r_; ++x) {
      if (row[x] == 0) continue;
      row[x] = 0;
      pix[x] = static_cast<std::uint8_t>(pix[x] ^ colour_);
      ++written_;
    }
  }
  dirty_r_ = dirty_b_ = -1;
  if (written_ > 0) screen_->mark_drawn();
  return written_;
}

void TextPainter::plot(std::int64_t u, std::int64_t v) {
  const auto [x, y] = screen_at(u, v);
  sink_.set(x, y);
}

void TextPainter::block(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) {
  const auto [xa, ya] = screen_at(u0, v0);
  const auto [xb, yb] = screen_at(u1, v1);
  sink_.fill(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
}

std::size_t TextPainter::draw(Screen& screen, const TextStyle& style, const TextClip& clip,
                              int x, int y, std::string_view text) {
  const std::int64_t ax = std::int64_t{clip.origin_x} + x, ay = std::int64_t{clip.origin_y} + y;
  sink_.begin(screen, clip, style.font != bitmap_font);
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
  const std::int64_t cell = 8 * std::int64_t{s.fx};
  // Unscaled and across, glyphs wholly inside go eight pixels a row at once, all of them
  // together when the whole text is inside.
  const bool plain = !vertical_ && s.fx == 1 && s.fy == 1;
  if (plain && sink_.holds(box_left_, box_top_, box_left_ + length_ - 1, box_top_ + 7)) {
    sink_.glyphs8(box_left_, box_top_, text);
    return;
  }
  std::int64_t u0 = 0;
  for (std::size_t i = 0; i < text.size(); ++i, u0 += cell) {
    const std::int64_t x = box_left_ + u0;
    if (plain && sink_.holds(x, box_top_, x + 7, box_top_ + 7))
      sink_.glyphs8(x, box_top_, text.substr(i, 1));
    else if (visible(u0, u0 + cell - 1))
      draw_glyph(font_data::bitmap[static_cast<unsigned char>(text[i])], u0, s);
  }
}

void TextPainter::draw_glyph(const std::uint8_t* rows, std::int64_t u0, const BitmapScale& s) {
  for (int r = 0; r < 8; ++r) {
    const unsigned bits = rows[r];
    if (bits == 0) continue;
    const std::int64_t v0 = std::int64_t{r} * s.fy;
    if (!vertical_ && s.fx == 1) {
      // Eight pixels a row at once, over the rows of the block that the clip keeps.
      const std::int64_t y0 = box_top_ + v0;
      const std::int64_t from = std::max<std::int64_t>(y0, sink_.top());
      const std::int64_t to = std::min<std::int64_t>(y0 + s.fy - 1, sink_.bottom());
      for (std::int64_t y = from; y <= to; ++y) sink_.row8(box_left_ + u0, y, bits);
      continue;
    }
    // Lit pixels only: the lowest set bit is the rightmost pixel.
    for (unsigned b = bits; b != 0; b &= b - 1) {
      const std::int64_t u = u0 + std::int64_t{7 - std::countr_zero(b)} * s.fx;
      block(u, v0, u + s.fx - 1, v0 + s.fy - 1);
    }
  }
}

// along_q_ and along_s_: for each font x, x * nx = q * 2dx + r with 0 <= r < 2dx, and 2r =
// t * 2dx + s with 0 <= s < 2dx; along_q_ holds 2q + t.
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
      const std::int64_t t = 2 * r >= m ? 1 : 0;
      unit_q_[x + 128] = q;
      unit_r_[x + 128] = r;
      along_q_[x + 128] = 2 * q + t;
      along_s_[x + 128] = 2 * r - t * m;
    }
  }
  if (s.ny != scale_.ny || s.dy != scale_.dy || cap_top != cap_top_)
    for (int y = -128; y < 128; ++y) across_[y + 128] = scaled(y - cap_top, s.ny, s.dy);
  scale_ = s;
  cap_top_ = cap_top;
}

// u = scaled(base + x, nx, dx) for the points of a glyph, base + x >= 0: with base * nx =
// base_q * 2dx + base_r, it is (4dx (base_q + q) + 2 base_r + 2r + dx) / 2dx, whose rest
// 2 base_r + dx is split once a glyph into whole steps of 2dx and what is left (under 2dx), so
// that a point adds its table entries and one comparison.
struct TextPainter::Along {
  std::int64_t u0, rest, m;
  Along(const TextPainter& t, std::int64_t base_q, std::int64_t base_r) : m(2 * t.scale_.dx) {
    rest = 2 * base_r + t.scale_.dx;
    u0 = 2 * base_q;
    for (; rest >= m; rest -= m) ++u0;  // at most twice
  }
  std::int64_t operator()(const TextPainter& t, int x) const {
    return u0 + t.along_q_[x + 128] + (rest + t.along_s_[x + 128] >= m ? 1 : 0);
  }
};

namespace {

// A stroked font's glyphs as their points (pen lifts taken out), the strokes between them and
// the points that stand alone (dots), so that drawing a glyph runs through plain arrays.
struct FontStrokes {
  struct Glyph {
    std::uint32_t first_point, points, first_stroke, strokes, first_dot, dots;
    int left = 127, top = 127, right = -128, bottom = -128;  // the box of its points
  };
  std::vector<std::int8_t> x, y;  // the points of every glyph, glyph after glyph
  std::vector<std::array<std::uint16_t, 2>> strokes;  // ends, counted from the glyph's first
  std::vector<std::uint16_t> dots;                     // the same
  std::array<Glyph, 96> glyphs{};
  std::uint32_t most_points = 0;  // of any glyph
};

const FontStrokes& font_strokes(int font) {
  static const auto fonts = [] {
    std::array<FontStrokes, last_font> all{};
    for (std::size_t f = 0; f < all.size(); ++f) {
      FontStrokes& fs = all[f];
      for (std::size_t c = 0; c < 96; ++c) {
        const auto& g = font_data::stroked[f].glyphs[c];
        const std::int8_t* p = font_data::stroked[f].points + 2 * std::size_t(g.first);
        FontStrokes::Glyph& out = fs.glyphs[c];
        out.first_point = std::uint32_t(fs.x.size());
        out.first_stroke = std::uint32_t(fs.strokes.size());
        out.first_dot = std::uint32_t(fs.dots.size());
        bool down = false;
        for (std::uint16_t k = 0; k < g.count; ++k, p += 2) {
          if (p[0] == font_data::pen_up) {
            down = false;
            continue;
          }
          const auto at = static_cast<std::uint16_t>(fs.x.size() - out.first_point);
          if (down)
            fs.strokes.push_back({static_cast<std::uint16_t>(at - 1), at});
          else if (k + 1 == g.count || p[2] == font_data::pen_up)
            fs.dots.push_back(at);
          fs.x.push_back(p[0]);
          fs.y.push_back(p[1]);
          out.left = std::min<int>(out.left, p[0]);
          out.top = std::min<int>(out.top, p[1]);
          out.right = std::max<int>(out.right, p[0]);
          out.bottom = std::max<int>(out.bottom, p[1]);
          down = true;
        }
        out.points = std::uint32_t(fs.x.size()) - out.first_point;
        out.strokes = std::uint32_t(fs.strokes.size()) - out.first_stroke;
        out.dots = std::uint32_t(fs.dots.size()) - out.first_dot;
        fs.most_points = std::max(fs.most_points, out.points);
      }
    }
    return all;
  }();
  return fonts[std::size_t(font - 1)];
}

}  // namespace

void TextPainter::draw_stroked(const TextStyle& style, std::string_view text) {
  const auto& f = font_data::stroked[style.font - 1];
  const FontStrokes& fs = font_strokes(style.font);
  const StrokeScale s = stroke_scale(style);
  prepare(s, f.cap_top);
  if (points_u_.size() < fs.most_points) {
    points_u_.resize(fs.most_points);
    points_v_.resize(fs.most_points);
    points_x_.resize(fs.most_points);
    points_y_.resize(fs.most_points);
  }
  const std::int64_t m = 2 * s.dx;
  // pen: font units from the box's start to the glyph's left bound, with pen * nx kept as
  // pen_q * 2dx + pen_r (0 <= pen_r < 2dx), moved on by the tables without a division.
  std::int64_t pen = 0, pen_q = 0, pen_r = 0;
  auto add = [m](std::int64_t& q, std::int64_t& r, std::int64_t dq, std::int64_t dr) {
    q += dq;
    r += dr;
    if (r >= m) {
      r -= m;
      ++q;
    } else if (r < 0) {
      r += m;
      --q;
    }
  };
  for (unsigned char c : text) {
    if (c < 32 || c > 127) continue;
    const auto& g = f.glyphs[c - 32];
    const std::int64_t base = pen - g.left;
    std::int64_t base_q = pen_q, base_r = pen_r;  // base * nx, the same way
    add(base_q, base_r, -unit_q_[g.left + 128], -unit_r_[g.left + 128]);
    pen += g.right - g.left;
    add(pen_q, pen_r, unit_q_[g.right + 128], unit_r_[g.right + 128]);
    add(pen_q, pen_r, -unit_q_[g.left + 128], -unit_r_[g.left + 128]);
    // Points lie within 128 units of base, so their u within a few pixels of those of the
    // table's ends.
    if (!visible(2 * base_q + along_q_[0] - 3, 2 * base_q + along_q_[255] + 5)) continue;
    const FontStrokes::Glyph& glyph = fs.glyphs[c - 32];
    if (glyph.points == 0) continue;
    const Along along(*this, base_q, base_r);
    const std::int8_t* xs = fs.x.data() + glyph.first_point;
    const std::int8_t* ys = fs.y.data() + glyph.first_point;
    const auto* strokes = fs.strokes.data() + glyph.first_stroke;
    const std::uint16_t* dots = fs.dots.data() + glyph.first_dot;
    // A glyph wholly inside the clip (drawn straight to the page) has its points placed on
    // the page at once and needs no test per stroke.
    const bool ahead = base + glyph.left >= 0;  // no point before the box's start
    if (ahead && sink_.direct()) {
      const auto [xa, ya] = screen_at(along(*this, glyph.left), across_[glyph.top + 128]);
      const auto [xb, yb] = screen_at(along(*this, glyph.right), across_[glyph.bottom + 128]);
      if (sink_.holds(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb))) {
        int* px = points_x_.data();
        int* py = points_y_.data();
        for (std::uint32_t i = 0; i < glyph.points; ++i) {
          const auto [x, y] = screen_at(along(*this, xs[i]), across_[ys[i] + 128]);
          px[i] = int(x);
          py[i] = int(y);
        }
        sink_.strokes_inside(px, py, strokes, glyph.strokes);
        for (std::uint32_t k = 0; k < glyph.dots; ++k) sink_.set(px[dots[k]], py[dots[k]]);
        continue;
      }
    }
    // Else each point where it falls (one before the box's start rounds the other way), and
    // each stroke clipped.
    std::int64_t* us = points_u_.data();
    std::int64_t* vs = points_v_.data();
    for (std::uint32_t i = 0; i < glyph.points; ++i) {
      us[i] = ahead ? along(*this, xs[i]) : scaled(base + xs[i], s.nx, s.dx);
      vs[i] = across_[ys[i] + 128];
    }
    for (std::uint32_t k = 0; k < glyph.strokes; ++k) {
      const auto [a, b] = strokes[k];
      segment(us[a], vs[a], us[b], vs[b]);
    }
    for (std::uint32_t k = 0; k < glyph.dots; ++k) plot(us[dots[k]], vs[dots[k]]);
  }
}

}  // namespace wirekit::surface
