// The 16-colour EGA/VGA model: pages of palette indices in the mode's size (640x480 by default),
// 16 palette registers, the 64-entry DAC, the drawing state (colours, styles, viewport, current
// position) and the primitives; and the adapter's text screen, kept while graphics are shown,
// which it shows instead of the visual page in text mode. It knows nothing of windows,
// terminals or files.
//
// Drawing coordinates are taken as 16-bit values relative to the viewport; every primitive
// returns the number of pixels it visited, for pacing. Primitives reach the pixels only through
// the active page and its run-time size (page_width, page_height); what is shown is the visual
// page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "surface/model/line_kernel.h"
#include "surface/model/outcome.h"
#include "surface/model/text_render.h"
#include "surface/model/text_screen.h"

namespace wirekit::surface {

struct Rgb8 {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// An inclusive rectangle of absolute pixel positions.
struct Box {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Viewport {
  int left, top, right, bottom;
  bool clip;
};

struct LineSettings {
  int style;              // 0 solid, 1 dotted, 2 centre, 3 dashed, 4 the user's pattern
  std::uint16_t pattern;  // the user's pattern (bit 15 is the first pixel)
  int thickness;          // 1 or 3
};

struct ArcCoords {
  int x, y, xstart, ystart, xend, yend;
};

// The size and page count of a graphics mode.
struct PageLayout {
  int width, height, pages;
};

class Screen {
 public:
  // The largest page of any mode; frames are at most this size.
  static constexpr int width = 640;
  static constexpr int height = 480;
  static constexpr std::size_t rgb_bytes = std::size_t{width} * height * 3;
  static constexpr std::size_t rgba_bytes = std::size_t{width} * height * 4;
  // Memory for every mode's pages: 4 of 640x200, 2 of 640x350 or 1 of 640x480.
  static constexpr std::size_t page_memory = std::size_t{640} * 200 * 4;
  // Hardware colours of the 16 palette registers at power-on.
  static constexpr std::array<std::uint8_t, 16> default_registers = {
      0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  // The largest block getimage fills: the 16-bit size limit of the era.
  static constexpr std::size_t max_image_bytes = 0xFFFE;

  Screen() : pixels_(page_memory) { reset(); }
  // Moved, never copied: the screen keeps a pointer into its own pixels, which a move carries
  // along with them.
  Screen(Screen&&) = default;
  Screen& operator=(Screen&&) = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Power-on state of the current mode: black pages, page 0 active and shown, the default
  // DAC, and defaults().
  void reset();
  // Enters a mode: a layout whose pages fit page_memory (refused otherwise) and the aspect
  // ratio of its pixels; then reset().
  Outcome set_mode(PageLayout layout, int xasp, int yasp);
  // The drawing state of graphdefaults: full-screen clipping viewport, position (0, 0), default
  // palette registers and background, colour 15, solid lines of width 1, copy mode, solid fill
  // 15, the mode's aspect. Pixels and the DAC are kept.
  void defaults();

  int page_width() const { return layout_.width; }
  int page_height() const { return layout_.height; }
  int pages() const { return layout_.pages; }
  // Drawing goes to the active page; backends show the visual page. A page the mode lacks is
  // refused and changes nothing.
  Outcome set_active_page(int page);
  Outcome set_visual_page(int page);

  // ---- the text screen (text_screen.h), kept while graphics are shown
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }
  // Shows the text screen in place of the visual page (text mode), or the page again; pages
  // and cells are kept either way. A screen starts showing graphics.
  void show_text(bool text);
  bool shows_text() const { return text_shown_; }
  // Where the blink stands for what is presented (snapshots take BlinkPhase::still()).
  void set_blink(BlinkPhase phase);
  // The size of what is shown: the visual page, or the text mode's picture.
  int shown_width() const { return text_shown_ ? text_width(text_.mode()) : page_width(); }
  int shown_height() const { return text_shown_ ? text_height(text_.mode()) : page_height(); }

  // ---- colours and state (screen.cpp)
  // 0 copies, 1 exclusive-or; any other mode is ignored (the previous one stays).
  void set_write_mode(int mode);
  int write_mode() const { return xor_mode_ ? 1 : 0; }
  // Colours are taken modulo 16, as the 4-bit planes keep only the low bits.
  void set_color(int color) { color_ = static_cast<std::uint8_t>(color & 15); }
  int color() const { return color_; }
  // The background is palette register 0: it takes the default palette's colour `color`.
  void set_background(int color);
  int background() const { return background_; }

  // ---- viewport and position (screen.cpp)
  // Refuses a viewport that is empty or leaves the page; the position moves to (0, 0).
  Outcome set_viewport(int left, int top, int right, int bottom, bool clip);
  const Viewport& viewport() const { return viewport_; }
  // The current position, relative to the viewport. Text output moves it with set_position.
  int x() const { return cp_x_; }
  int y() const { return cp_y_; }
  void set_position(int x, int y);
  // The step is taken at 16 bits first, so the sum never leaves int and wraps as the position.
  void move_by(int dx, int dy) {
    set_position(cp_x_ + static_cast<std::int16_t>(dx), cp_y_ + static_cast<std::int16_t>(dy));
  }

  // ---- pixels (screen.cpp)
  // A plain store, whatever the write mode; clipped to the viewport when clipping is on. Inline
  // for a pixel inside the clip (in range, so the 16-bit wrap changes nothing).
  void put_pixel(int x, int y, int color) {
    if (!pixel_clip_.holds(x, y)) return put_pixel_outside(x, y, color);
    at_view(x, y) = static_cast<std::uint8_t>(color & 15);
    drawn_ = true;
  }
  // The pixel at viewport position (x, y); 0 off the page.
  std::uint8_t get_pixel(int x, int y) const {
    if (!pixel_page_.holds(x, y)) return get_pixel_outside(x, y);
    return view_base_[std::ptrdiff_t{y} * stride_ + x];
  }
  // The pixel of the active page at page position (x, y); 0 off the page.
  std::uint8_t pixel(int x, int y) const;
  // The active page's pixels, row by row; what is shown (the visual page, or the text screen
  // drawn in the blink's phase, shown_width x shown_height).
  std::span<const std::uint8_t> pixels() const { return page_span(active_); }
  std::span<const std::uint8_t> shown_pixels() const { return shown_pixels(blink_); }
  std::span<const std::uint8_t> shown_pixels(BlinkPhase phase) const;
  // The active page as a bare buffer, for the painters of the model that clip for themselves
  // (graphics text); they call mark_drawn once they have written to it.
  PixelBuffer active_buffer() { return {row(0), page_width(), page_height(), page_width()}; }
  void mark_drawn() { drawn_ = true; }
  // cleardevice: every pixel 0, position (0, 0). clear_viewport: the viewport only.
  void clear();
  std::size_t clear_viewport();

  // ---- lines (screen_lines.cpp)
  // Both end pixels included, every pixel visited once; pixels outside the clip skipped.
  // Inline for a solid thin line with both ends inside the clip (in range, so the 16-bit wrap
  // changes nothing); any other line goes out of line.
  std::size_t line(int x0, int y0, int x1, int y1) {
    if (line_path_ == LinePath::styled || !holds_both(view_clip_, x0, y0, x1, y1))
      return line_outside(x0, y0, x1, y1);
    drawn_ = true;
    return draw_unclipped(view_base_, stride_, x0, y0, x1, y1, color_, LineOp(line_path_));
  }
  std::size_t line_to(int x, int y);  // from the position, which moves to (x, y)
  std::size_t line_rel(int dx, int dy);
  // Unknown styles, or thicknesses other than 1 and 3, are refused and change nothing.
  Outcome set_line_style(int style, unsigned pattern, int thickness);
  const LineSettings& line_settings() const { return line_; }
  std::size_t rectangle(int left, int top, int right, int bottom);
  // `points` holds x, y pairs; the figure is closed only when its last point is its first.
  std::size_t draw_poly(std::span<const int> points);

  // ---- curves (screen_shapes.cpp); angles in degrees counter-clockwise from 3 o'clock
  std::size_t circle(int x, int y, int radius);
  std::size_t arc(int x, int y, int start, int end, int radius);
  std::size_t ellipse(int x, int y, int start, int end, int xradius, int yradius);
  std::size_t fill_ellipse(int x, int y, int xradius, int yradius);
  std::size_t pie_slice(int x, int y, int start, int end, int radius);
  std::size_t sector(int x, int y, int start, int end, int xradius, int yradius);
  const ArcCoords& arc_coords() const { return arc_; }
  // Circles are drawn with a y radius of radius * xasp / yasp; both must be positive.
  Outcome set_aspect(int xasp, int yasp);
  int xasp() const { return xasp_; }
  int yasp() const { return yasp_; }

  // ---- fills (screen_fill.cpp)
  // Patterns 0-11 are the predefined ones, 12 the user's; others are refused.
  Outcome set_fill_style(int pattern, int color);
  void set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int color);
  int fill_pattern_id() const { return fill_id_; }
  int fill_color() const { return fill_color_; }
  const std::array<std::uint8_t, 8>& user_pattern() const { return user_pattern_; }
  // Both corners included, in any order; write mode ignored.
  std::size_t bar(int left, int top, int right, int bottom);
  std::size_t bar3d(int left, int top, int right, int bottom, int depth, bool top_face);
  std::size_t fill_poly(std::span<const int> points);
  // Fills the 4-connected area around (x, y) that is not `border`, within the clip. `pixels`
  // receives the count; memory grows with the area, never with the call depth.
  Outcome flood_fill(int x, int y, int border, std::size_t* pixels);

  // ---- images (screen_image.cpp)
  // Bytes of the block for the rectangle (corners in any order): 4 for the width and height,
  // then for each row four bit planes of one bit per pixel.
  static std::size_t image_bytes(int left, int top, int right, int bottom);
  // Refused (nothing written) for a null block or one above max_image_bytes.
  Outcome get_image(int left, int top, int right, int bottom, void* block, std::size_t* pixels);
  // op 0 copy, 1 xor, 2 or, 3 and, 4 not. Refused for a null block, an unknown op, or a block
  // whose header names an empty image or one above max_image_bytes.
  Outcome put_image(int left, int top, const void* block, int op, std::size_t* pixels);

  // ---- the BIOS's text on the graphics page (screen_bios.cpp): characters at text cells of
  // 8 pixels by the BIOS font's height (16 rows in 480 lines, 14 in 350, 8 in 200), on the
  // active page, as the BIOS drew them in graphics modes: the viewport plays no part.
  int bios_cell_height() const;
  int bios_columns() const { return page_width() / 8; }
  int bios_rows() const { return page_height() / bios_cell_height(); }
  // The whole cell: the glyph's pixels in `colour` (its low four bits), the others 0; with bit
  // 7 of `colour` set, the glyph's pixels are exclusive-ored in and the others left. A cell
  // off the page draws nothing. Returns the pixels written.
  std::size_t bios_char(int column, int row, std::uint8_t ch, int colour);
  // The page moved up a text row, the bottom row 0. Returns the pixels written.
  std::size_t bios_scroll();

  // ---- palette and colour resolve (screen.cpp)
  // Palette register i (0-15) holds a hardware colour 0-63; out-of-range calls are refused.
  int palette_register(int index) const;
  Outcome set_palette_register(int index, int hardware_colour);
  // DAC entries are 6-bit levels. set_rgb keeps the top six bits of each value's low byte.
  std::array<std::uint8_t, 3> dac(int hardware_colour) const;
  void set_rgb(int hardware_colour, int red, int green, int blue);

  // The 8-bit colour that palette index `index` shows now in what is shown (the text modes
  // have colours of their own).
  Rgb8 shown_colour(int index) const;
  // The colour pixel (x, y) of what is shown shows now.
  Rgb8 shown(int x, int y) const;
  // Bytes of the frame as shown, in 8-bit RGB.
  std::size_t frame_bytes() const {
    return std::size_t(shown_width()) * std::size_t(shown_height()) * 3;
  }
  // Writes what is shown, 8-bit RGB, row by row; `out` holds frame_bytes() bytes.
  void resolve(std::span<std::uint8_t> out) const { resolve(out, blink_); }
  void resolve(std::span<std::uint8_t> out, BlinkPhase phase) const;
  // The same as 8-bit red, green, blue and alpha 255 (for canvases); `out` holds 4 bytes a
  // pixel of what is shown.
  void resolve_rgba(std::span<std::uint8_t> out) const;
  // Counts every change that alters what the screen shows, so presenters can skip idle frames.
  // Lines, pixels and text only mark the screen drawn, and the count takes that in when read.
  std::uint64_t generation() const {
    if (drawn_) {
      ++generation_;
      drawn_ = false;
    }
    return generation_ + text_.generation();
  }

 private:
  // Where drawing may go: the viewport with clipping on, else the page (kept by refresh_paths).
  Box clip_box() const {
    return {clip_rect_.left, clip_rect_.top, clip_rect_.right, clip_rect_.bottom};
  }
  // How line() draws: solid thin lines go straight to the kernel in the write mode (the first
  // two values are those of LineOp), anything else through styled_line. Kept with the clip
  // rectangles and the origin by every call that changes the line style, the write mode, the
  // viewport, the page or the mode (refresh_paths), so that line() tests one value and the
  // inline pixel calls find their rectangles ready.
  enum class LinePath : std::uint8_t { copy, exclusive_or, styled };
  void refresh_paths();
  // line() for a styled line or one with an end outside the clip.
  std::size_t line_outside(int x0, int y0, int x1, int y1);
  // put_pixel and get_pixel for positions outside the clip and the page.
  void put_pixel_outside(int x, int y, int color);
  std::uint8_t get_pixel_outside(int x, int y) const;
  std::uint8_t& at_view(int x, int y) {
    return view_base_[std::ptrdiff_t{y} * stride_ + x];
  }
  Box page_box() const { return {0, 0, page_width() - 1, page_height() - 1}; }
  // The 16 colours of what is shown.
  Colours3 shown_colours() const;
  std::size_t page_size() const {
    return std::size_t(layout_.width) * std::size_t(layout_.height);
  }
  std::span<const std::uint8_t> page_span(int page) const {
    return std::span<const std::uint8_t>(pixels_).subspan(std::size_t(page) * page_size(),
                                                          page_size());
  }
  std::uint8_t* row(int y) {
    return pixels_.data() + std::size_t(active_) * page_size() +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(page_width());
  }
  // One outline pixel at an absolute position, in the write mode when `by_mode`.
  void plot(int x, int y, const Box& clip, bool by_mode) {
    if (!clip.contains(x, y)) return;
    auto& p = row(y)[x];
    p = by_mode && xor_mode_ ? static_cast<std::uint8_t>(p ^ color_) : color_;
  }
  // The solid thin line between absolute positions: the one pixel walk of `line`; the end pixel
  // is left out when `skip_end`.
  std::size_t solid_line(int x0, int y0, int x1, int y1, const Box& clip, bool skip_end);
  // A line in the line style and thickness, absolute positions; the end pixel is left out when
  // `skip_end`, so that closed figures visit each corner once.
  std::size_t styled_line(int x0, int y0, int x1, int y1, bool skip_end);
  std::size_t pattern_walk(int x0, int y0, int x1, int y1, bool skip_end, const Box& clip);
  // Colour of fill pixel (x, y), absolute: the fill colour where the pattern has a bit, else 0.
  std::uint8_t fill_at(int x, int y) const {
    const unsigned bits = fill_rows_[static_cast<std::size_t>(y & 7)];
    return ((bits >> (7 - (x & 7))) & 1u) != 0 ? fill_color_ : std::uint8_t{0};
  }
  // Fills absolute row y (or rows y0 to y1) from x0 to x1 inclusive, all within the clip, with
  // the fill pattern.
  void fill_row(int y, int x0, int x1);
  void fill_rows(int y0, int y1, int x0, int x1);
  void lay_pattern();
  std::size_t curve(int x, int y, int start, int end, int xradius, int yradius, bool wedge);
  std::size_t curve_outline(int cx, int cy, int xr, int yr, int start, int span);
  // The full thin circle of radius r >= 0 about viewport position (x, y): the octant of the
  // curve's circles walked once and put in all eight places, tested against the clip only when
  // its box leaves it.
  std::size_t thin_circle(int x, int y, int r);

  std::vector<std::uint8_t> pixels_;  // the pages one after another, page_memory bytes
  PageLayout layout_{width, height, 1};
  int active_ = 0, visual_ = 0;
  TextScreen text_;
  bool text_shown_ = false;
  BlinkPhase blink_{};
  // The text screen drawn last, and for which state of it: drawn again only when it changed.
  mutable std::vector<std::uint8_t> text_pixels_;
  mutable std::uint64_t text_drawn_generation_ = ~std::uint64_t{0};
  mutable TextMode text_drawn_mode_{};
  mutable BlinkPhase text_drawn_phase_{};
  int mode_xasp_ = 10000, mode_yasp_ = 10000;
  std::array<std::uint8_t, 16> registers_{};
  std::array<std::array<std::uint8_t, 3>, 64> dac_{};
  std::uint8_t color_ = 15;
  std::uint8_t background_ = 0;
  bool xor_mode_ = false;
  Viewport viewport_{};
  int cp_x_ = 0, cp_y_ = 0;
  LineSettings line_{0, 0xFFFF, 1};
  int fill_id_ = 1;
  std::uint8_t fill_color_ = 15;
  std::array<std::uint8_t, 8> fill_rows_{};
  // The fill pattern's rows laid across the widest page, made when a fill first needs them.
  std::array<std::array<std::uint8_t, width>, 8> laid_{};
  bool pattern_laid_ = false;
  std::array<std::uint8_t, 8> user_pattern_{};
  int xasp_ = 10000, yasp_ = 10000;
  ArcCoords arc_{};
  mutable std::uint64_t generation_ = 0;
  mutable bool drawn_ = false;  // a line was drawn since generation() was last read
  LinePath line_path_ = LinePath::copy;
  ClipRect clip_rect_{0, 0, width - 1, height - 1};  // clip_box() as the kernel takes it
  ClipRect view_clip_{0, 0, width - 1, height - 1};  // the same relative to the viewport
  std::uint8_t* view_base_ = nullptr;                // where the viewport's (0, 0) lies
  std::ptrdiff_t stride_ = width;                    // page_width(), as pointers step
  // The clip and the page relative to the viewport, as the inline pixel calls test them.
  struct PixelBox {
    unsigned left, top, width, height;  // width and height less one
    bool holds(int x, int y) const {
      return unsigned(x) - left <= width && unsigned(y) - top <= height;
    }
    static PixelBox of(ClipRect r) {
      return {unsigned(r.left), unsigned(r.top), unsigned(r.right) - unsigned(r.left),
              unsigned(r.bottom) - unsigned(r.top)};
    }
  };
  PixelBox pixel_clip_ = PixelBox::of(view_clip_);
  PixelBox pixel_page_ = PixelBox::of(view_clip_);
};

}  // namespace wirekit::surface
