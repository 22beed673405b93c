// The window's arithmetic, apart from SDL so that it is tested without a display: where the
// 4:3 picture sits in the window (whole factors of 640x480 when they fit, letterboxed), HiDPI,
// the mapping between pointer positions and the pixels of the page shown (a 640x350 or 640x200
// page fills the same picture, each axis scaled by its own factor), telling the program's own
// pointer moves from the user's, which video drivers count as a display and which are worth
// trying.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wirekit::surface {

struct Rect {
  int x, y, w, h;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

// The size of the page shown in the picture.
struct PageSize {
  int width = 640, height = 480;
};

// A window: its size in points (what pointer events use) and its drawable's size in pixels
// (larger on HiDPI screens).
struct WindowSize {
  int points_w, points_h;
  int pixels_w, pixels_h;
};

// The largest rectangle of the screen's aspect in the drawable's pixels: an integer factor when
// the drawable holds at least one whole screen, a fraction below that; centred.
Rect picture_rect(int pixels_w, int pixels_h);
// The page pixel under a pointer at (x, y) in window points; outside the picture it lies off
// the page (negative or past its last column or row).
Point pixel_at(const WindowSize& window, Point pointer, PageSize page = {});
// The window point over the centre of page pixel (x, y), where a program's move puts the
// pointer; pixels off the picture give points off the window.
Point point_over(const WindowSize& window, Point pixel, PageSize page = {});

// The program moves the pointer by warping it, and the warp comes back as a motion event like
// a user's. Such an echo is ignored, so the program's position holds until the user moves.
class WarpEcho {
 public:
  // A warp to `target` in a window of `points_w` x `points_h`: its echo arrives clamped to the
  // window, as the video layer clamps motion.
  void warped(Point target, int points_w, int points_h);
  // Whether motion to `pointer` is the echo of the last warp; motion anywhere else is the
  // user's, and ends the wait for the echo.
  bool is_echo(Point pointer);

 private:
  bool waiting_ = false;
  Point expected_{0, 0};
};

// SDL falls back to its offscreen or dummy driver when no display opens: a window nobody sees.
// Those count as a display only when SDL_VIDEODRIVER (a comma-separated list) names them.
bool counts_as_display(std::string_view driver, std::string_view sdl_videodriver);

struct Settings;

// The SDL video drivers worth trying for these settings, in SDL's own order: x11 where DISPLAY
// is set, wayland where WAYLAND_DISPLAY can be reached (a path, or a name in XDG_RUNTIME_DIR).
// Trying only those keeps SDL from falling back to a window nobody sees, and keeps a driver that
// cannot connect from printing its own complaint (libwayland's about XDG_RUNTIME_DIR) on the
// user's screen. Empty when SDL_VIDEODRIVER makes the choice, or when no driver is worth
// trying: then `why_none` says why.
std::vector<std::string> video_drivers(const Settings& settings, std::string* why_none);
// Why a window did not open when every driver worth trying failed to connect.
std::string no_display_answers(const Settings& settings);

}  // namespace wirekit::surface
