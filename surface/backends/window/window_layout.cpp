// Letterbox, HiDPI and pointer arithmetic of the window, in integers where it can be.
#include "surface/backends/window/window_layout.h"

#include <algorithm>
#include <cmath>

#include "runtime/ascii.h"
#include "surface/model/screen.h"
#include "surface/session/settings.h"

namespace wirekit::surface {
namespace {

constexpr int W = Screen::width, H = Screen::height;

// Points per drawable pixel along one axis; 1 for a window not yet sized.
double points_per_pixel(int points, int pixels) {
  return points > 0 && pixels > 0 ? double(points) / pixels : 1.0;
}

// floor() of a value that stays within a window's size, as an int.
int floor_int(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); }

}  // namespace

Rect picture_rect(int pixels_w, int pixels_h) {
  const int w = std::max(0, pixels_w), h = std::max(0, pixels_h);
  int dw = 0, dh = 0;
  if (const int factor = std::min(w / W, h / H); factor >= 1) {
    dw = W * factor;
    dh = H * factor;
  } else if (w * H <= h * W) {  // narrower than 4:3: the width decides
    dw = w;
    dh = w * H / W;
  } else {
    dh = h;
    dw = h * W / H;
  }
  dw = std::max(1, dw);
  dh = std::max(1, dh);
  return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

Point pixel_at(const WindowSize& window, Point pointer, PageSize page) {
  const Rect r = picture_rect(window.pixels_w, window.pixels_h);
  const double px = pointer.x / points_per_pixel(window.points_w, window.pixels_w);
  const double py = pointer.y / points_per_pixel(window.points_h, window.pixels_h);
  return {floor_int((px - r.x) * page.width / r.w), floor_int((py - r.y) * page.height / r.h)};
}

Point point_over(const WindowSize& window, Point pixel, PageSize page) {
  const Rect r = picture_rect(window.pixels_w, window.pixels_h);
  const double px = r.x + (pixel.x + 0.5) * r.w / page.width;
  const double py = r.y + (pixel.y + 0.5) * r.h / page.height;
  return {floor_int(px * points_per_pixel(window.points_w, window.pixels_w)),
          floor_int(py * points_per_pixel(window.points_h, window.pixels_h))};
}

void WarpEcho::warped(Point target, int points_w, int points_h) {
  waiting_ = true;
  expected_ = {std::clamp(target.x, 0, std::max(0, points_w - 1)),
               std::clamp(target.y, 0, std::max(0, points_h - 1))};
}

bool WarpEcho::is_echo(Point pointer) {
  if (!waiting_) return false;
  if (pointer == expected_) return true;
  waiting_ = false;
  return false;
}

namespace {

// libwayland finds a display name that is not a path in XDG_RUNTIME_DIR.
bool wayland_reachable(const Settings& settings) {
  const std::string& name = settings.wayland_display;
  return !name.empty() && (name.front() == '/' || !settings.xdg_runtime_dir.empty());
}

}  // namespace

std::vector<std::string> video_drivers(const Settings& settings, std::string* why_none) {
  if (!settings.sdl_videodriver.empty()) return {};
  std::vector<std::string> drivers;
  if (!settings.display.empty()) drivers.emplace_back("x11");
  if (wayland_reachable(settings)) drivers.emplace_back("wayland");
  if (!drivers.empty() || why_none == nullptr) return drivers;
  const std::string& wayland = settings.wayland_display;
  if (wayland.empty()) {
    *why_none = "DISPLAY and WAYLAND_DISPLAY are unset, so there is no display to show it on";
  } else {
    *why_none = "WAYLAND_DISPLAY=" + shown_safely(wayland) +
                " cannot be reached without XDG_RUNTIME_DIR, and DISPLAY is unset";
  }
  return drivers;
}

std::string no_display_answers(const Settings& settings) {
  std::string where;
  if (!settings.display.empty()) where = "DISPLAY=" + shown_safely(settings.display);
  if (wayland_reachable(settings))
    where += (where.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY=") +
             shown_safely(settings.wayland_display);
  if (where.empty()) return "no display answers";
  return "no display answers at " + where;
}

bool counts_as_display(std::string_view driver, std::string_view sdl_videodriver) {
  if (!equal_ignoring_case(driver, "offscreen") && !equal_ignoring_case(driver, "dummy")) return true;
  while (!sdl_videodriver.empty()) {
    const std::size_t comma = sdl_videodriver.find(',');
    if (equal_ignoring_case(sdl_videodriver.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    sdl_videodriver.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace wirekit::surface
