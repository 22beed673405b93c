// Drawing graphics text on the screen model: justified at a point, in the screen's colour and
// write mode, clipped to a rectangle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "surface/model/font.h"
#include "surface/model/screen.h"

namespace wirekit::surface {

// Where text goes: coordinates are relative to the origin (the viewport's corner); pixels
// outside the rectangle (page coordinates, corners included) are not drawn.
struct TextClip {
  int origin_x = 0, origin_y = 0;
  int left = 0, top = 0, right = Screen::width - 1, bottom = Screen::height - 1;
};
// The screen's viewport: its corner, and with clipping on its rectangle, else the page.
TextClip viewport_clip(const Screen& screen);

class TextPainter {
 public:
  // Draws `text` with its box placed at (x, y) by the style's justification. Every pixel of
  // the text is written once, so exclusive-or text drawn twice leaves the screen as it was.
  // Returns the number of pixels written.
  std::size_t draw(Screen& screen, const TextStyle& style, const TextClip& clip, int x, int y,
                   std::string_view text);

 private:
  // Where the text's pixels go: straight to the active page, in copy mode or, where no two
  // pixels of the text coincide (the bitmap font's blocks), in exclusive-or too; else (strokes
  // in exclusive-or mode) into a mask first, so that a pixel two strokes share changes once.
  // Positions are page positions; everything is clipped to the rectangle, which lies within
  // the page and the screen's own clip.
  class Sink {
   public:
    void begin(Screen& screen, const TextClip& clip, bool may_overlap);
    bool empty() const { return left_ > right_ || top_ > bottom_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    void set(std::int64_t x, std::int64_t y) {
      if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
      if (masked_) {
        mark(int(x), int(y));
        return;
      }
      std::uint8_t& p = page_.pixels[std::ptrdiff_t(y) * page_.stride + std::ptrdiff_t(x)];
      p = op_ == LineOp::copy ? colour_ : static_cast<std::uint8_t>(p ^ colour_);
      ++written_;
    }
    // The rectangle (x0, y0)-(x1, y1), corners included, of any size.
    void fill(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // The pixels of row y from x to x + 7 whose bits are set, bit 7 first; never masked.
    void row8(std::int64_t x, std::int64_t y, unsigned bits);
    // Unscaled glyphs of the bitmap font side by side from (x, y), wholly inside the
    // rectangle; never masked.
    void glyphs8(std::int64_t x, std::int64_t y, std::string_view text);
    bool holds(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
      return x0 >= left_ && x1 <= right_ && y0 >= top_ && y1 <= bottom_;
    }
    bool holds(std::int64_t x, std::int64_t y) const { return holds(x, y, x, y); }
    // The test inline for a line with both ends inside, which goes straight to the page: most
    // strokes of text.
    void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
      if (masked_ || !holds(x0, y0) || !holds(x1, y1)) return line_outside(x0, y0, x1, y1);
      line_inside(int(x0), int(y0), int(x1), int(y1));
    }
    // A line with both ends inside, straight to the page (not masked).
    void line_inside(int x0, int y0, int x1, int y1);
    // Strokes between points (page positions) all inside, the same way: the ends of each are
    // indices into xs and ys.
    void strokes_inside(const int* xs, const int* ys, const std::array<std::uint16_t, 2>* strokes,
                        std::uint32_t count);
    bool direct() const { return !masked_; }
    // Writes what the mask collected; the number of pixels written.
    std::size_t finish();

   private:
    void mark(int x, int y);
    void line_outside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    std::size_t put8(std::uint8_t* p, unsigned bits) const;
    void walk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

    Screen* screen_ = nullptr;
    PixelBuffer page_{};
    bool masked_ = false;
    LineOp op_ = LineOp::copy;
    std::uint8_t colour_ = 15;
    std::size_t written_ = 0;
    std::vector<std::uint8_t> bits_;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;           // the clip rectangle
    int dirty_l_ = 0, dirty_t_ = 0, dirty_r_ = -1, dirty_b_ = -1;  // what the mask holds
  };

  void draw_bitmap(const TextStyle& style, std::string_view text);
  // One glyph of the bitmap font whose cell starts u0 along the text: each lit pixel a block
  // of the scale's size, clipped before it is filled.
  void draw_glyph(const std::uint8_t* rows, std::int64_t u0, const BitmapScale& s);
  void draw_stroked(const TextStyle& style, std::string_view text);
  // The page position of text pixel (u along the text, v across it, from the box's corner).
  struct At {
    std::int64_t x, y;
  };
  At screen_at(std::int64_t u, std::int64_t v) const {
    if (!vertical_) return {box_left_ + u, box_top_ + v};
    return {box_left_ + v, box_top_ + length_ - 1 - u};
  }
  // A text pixel, the block of text pixels u0 to u1 by v0 to v1, and a stroke.
  void plot(std::int64_t u, std::int64_t v);
  void block(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1);
  void segment(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) {
    const auto [x0, y0] = screen_at(u0, v0);
    const auto [x1, y1] = screen_at(u1, v1);
    sink_.line(x0, y0, x1, y1);
  }

  // Tables that spare a division per point of a stroked glyph; kept while the scale stays.
  void prepare(const StrokeScale& s, int cap_top);
  struct Along;

  // Whether text pixels u0 to u1 along the text can fall inside the clip rectangle.
  bool visible(std::int64_t u0, std::int64_t u1) const { return u1 >= seen_u0_ && u0 <= seen_u1_; }

  Sink sink_;
  std::int64_t box_left_ = 0, box_top_ = 0, length_ = 0;
  std::int64_t seen_u0_ = 0, seen_u1_ = -1;
  StrokeScale scale_{0, 1, 0, 1};
  int cap_top_ = 0;
  std::int64_t unit_q_[256] = {}, unit_r_[256] = {};    // x * nx = q * 2dx + r, 0 <= r < 2dx
  std::int64_t along_q_[256] = {}, along_s_[256] = {};  // see prepare
  std::int64_t across_[256] = {};                          // v of each font y
  std::vector<std::int64_t> points_u_, points_v_;          // a stroked glyph's points
  std::vector<int> points_x_, points_y_;                   // the same on the page
  bool vertical_ = false;
};

}  // namespace wirekit::surface
