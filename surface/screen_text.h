// Drawing graphics text on the screen model: justified at a point, in the screen's colour and
// write mode, clipped to a rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "surface/font.h"
#include "surface/screen.h"

namespace wirekit::surface {

// Where text goes: coordinates are relative to the origin; pixels outside the rectangle
// (screen coordinates, corners included) are not drawn.
struct TextClip {
  int origin_x = 0, origin_y = 0;
  int left = 0, top = 0, right = Screen::width - 1, bottom = Screen::height - 1;
};

class TextPainter {
 public:
  // Draws `text` with its box placed at (x, y) by the style's justification. Every pixel of
  // the text is written once, so exclusive-or text drawn twice leaves the screen as it was.
  // Returns the number of pixels written.
  std::size_t draw(Screen& screen, const TextStyle& style, const TextClip& clip, int x, int y,
                   std::string_view text);

 private:
  // Pixels of the text being drawn, collected once each before they go to the screen.
  class Mask {
   public:
    void begin(int left, int top, int right, int bottom);
    bool empty() const { return left_ > right_ || top_ > bottom_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    void set(std::int64_t x, std::int64_t y);
    void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    std::size_t flush(Screen& screen);

   private:
    std::vector<std::uint8_t> bits_;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;           // the clip rectangle
    int dirty_l_ = 0, dirty_t_ = 0, dirty_r_ = -1, dirty_b_ = -1;  // what was set
  };

  void draw_bitmap(const TextStyle& style, std::string_view text);
  void draw_stroked(const TextStyle& style, std::string_view text);
  // Text pixel (u along the text, v across it, from the box's corner) to the screen.
  void plot(std::int64_t u, std::int64_t v);
  void segment(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1);

  // Whether text pixels u0 to u1 along the text can fall inside the clip rectangle.
  bool visible(std::int64_t u0, std::int64_t u1) const { return u1 >= seen_u0_ && u0 <= seen_u1_; }

  Mask mask_;
  std::int64_t box_left_ = 0, box_top_ = 0, length_ = 0;
  std::int64_t seen_u0_ = 0, seen_u1_ = -1;
  bool vertical_ = false;
};

}  // namespace wirekit::surface
