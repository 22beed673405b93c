// Drawing graphics text on the screen model: justified at a point, in the screen's colour and
// write mode, clipped to a rectangle.
#pragma once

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
  // Where the text's pixels go. In copy mode straight to the screen; in exclusive-or mode
  // into a mask first, so that a pixel two strokes share is changed once.
  class Sink {
   public:
    void begin(Screen& screen, const TextClip& clip);
    bool empty() const { return left_ > right_ || top_ > bottom_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    void set(std::int64_t x, std::int64_t y) {
      if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
      if (direct_) {
        screen_->put_pixel(int(x) - origin_x_, int(y) - origin_y_, colour_);
        ++written_;
      } else {
        mark(int(x), int(y));
      }
    }
    void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // Writes what the mask collected; the number of pixels written.
    std::size_t finish();

   private:
    void mark(int x, int y);

    Screen* screen_ = nullptr;
    bool direct_ = true;
    int colour_ = 15;
    int origin_x_ = 0, origin_y_ = 0;  // put_pixel takes viewport positions
    std::size_t written_ = 0;
    std::vector<std::uint8_t> bits_;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;           // the clip rectangle
    int dirty_l_ = 0, dirty_t_ = 0, dirty_r_ = -1, dirty_b_ = -1;  // what the mask holds
  };

  void draw_bitmap(const TextStyle& style, std::string_view text);
  void draw_stroked(const TextStyle& style, std::string_view text);
  // Text pixel (u along the text, v across it, from the box's corner) to the screen.
  void plot(std::int64_t u, std::int64_t v);
  void segment(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1);
  // Tables that spare a division per point of a stroked glyph; kept while the scale stays.
  void prepare(const StrokeScale& s, int cap_top);
  std::int64_t along(std::int64_t base_q, std::int64_t base_r, std::int64_t base, int x) const;

  // Whether text pixels u0 to u1 along the text can fall inside the clip rectangle.
  bool visible(std::int64_t u0, std::int64_t u1) const { return u1 >= seen_u0_ && u0 <= seen_u1_; }

  Sink sink_;
  std::int64_t box_left_ = 0, box_top_ = 0, length_ = 0;
  std::int64_t seen_u0_ = 0, seen_u1_ = -1;
  StrokeScale scale_{0, 1, 0, 1};
  int cap_top_ = 0;
  std::int64_t offset_q_[256] = {}, offset_r_[256] = {};  // x * nx = q * 2dx + r, 0 <= r < 2dx
  std::int64_t across_[256] = {};                          // v of each font y
  bool vertical_ = false;
};

}  // namespace wirekit::surface
