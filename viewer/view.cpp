// Key bindings and the limits of each change: angles wrap, zoom and moves stay where the
// drawing arithmetic is exact, and the clip rectangle stays on the screen and at least
// 16 pixels wide.
#include "viewer/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "surface/devices/keys.h"

namespace wkview {
namespace {

namespace key = wirekit::surface::keycode;

constexpr float pi = std::numbers::pi_v<float>;
constexpr float turn_step = pi / 36;  // 5 degrees
constexpr float drag_turn = pi / 360;  // per pixel: half a degree
constexpr float zoom_step = 1.25f;
constexpr float min_zoom = 1.0f / 64, max_zoom = 12;
constexpr int move_step = 16;
constexpr int max_move = 4000;
constexpr int clip_step = 8, min_clip = 16;

float wrapped(float a) {
  const float turns = std::round(a / (2 * pi));
  return a - turns * 2 * pi;
}

bool turn(float& angle, float by) {
  angle = wrapped(angle + by);
  return true;
}

bool zoom_by(View& v, float factor) {
  const float z = std::clamp(v.zoom * factor, min_zoom, max_zoom);
  if (z == v.zoom) return false;
  v.zoom = z;
  return true;
}

bool move_by(View& v, int dx, int dy) {
  const int x = std::clamp(v.move_x + dx, -max_move, max_move);
  const int y = std::clamp(v.move_y + dy, -max_move, max_move);
  if (x == v.move_x && y == v.move_y) return false;
  v.move_x = x;
  v.move_y = y;
  return true;
}

// Grows (positive) or shrinks the rectangle about its centre, within the screen.
bool resize_clip(View& v, int by) {
  Rect& r = v.clip_rect;
  const Rect before = r;
  r.left = std::clamp(r.left - by, 0, 319 - min_clip / 2);
  r.right = std::clamp(r.right + by, 320 + min_clip / 2, 639);
  r.top = std::clamp(r.top - by, 0, 239 - min_clip / 2);
  r.bottom = std::clamp(r.bottom + by, 240 + min_clip / 2, 479);
  return r.left != before.left || r.right != before.right || r.top != before.top ||
         r.bottom != before.bottom;
}

}  // namespace

View start_view() {
  View v;
  v.angle_x = pi / 9;  // from a little above: 20 degrees about x
  v.angle_y = pi / 6;   // and turned by 30 degrees
  return v;
}

Action action_for_key(int k) {
  switch (k) {
    case extended_key(key::up): return Action::tilt_up;
    case extended_key(key::down): return Action::tilt_down;
    case extended_key(key::left): return Action::turn_left;
    case extended_key(key::right): return Action::turn_right;
    case extended_key(key::page_up): return Action::roll_left;
    case extended_key(key::page_down): return Action::roll_right;
    case '+': case '=': return Action::zoom_in;
    case '-': case '_': return Action::zoom_out;
    case 'w': case 'W': return Action::move_up;
    case 's': case 'S': return Action::move_down;
    case 'a': case 'A': return Action::move_left;
    case 'd': case 'D': return Action::move_right;
    case 'p': case 'P': return Action::toggle_perspective;
    case 'c': case 'C': return Action::toggle_clip;
    case '[': return Action::shrink_clip;
    case ']': return Action::grow_clip;
    case 'r': case 'R': return Action::reset;
    case 'h': case 'H': case '?': return Action::help;
    case key::esc: case 'q': case 'Q': return Action::quit;
    default: return Action::none;
  }
}

bool apply(Action a, View& v) {
  switch (a) {
    case Action::none: case Action::quit: return false;
    case Action::reset: {
      const bool help = v.help;
      v = start_view();
      v.help = help;
      return true;
    }
    case Action::help: v.help = !v.help; return true;
    case Action::tilt_up: return turn(v.angle_x, -turn_step);
    case Action::tilt_down: return turn(v.angle_x, turn_step);
    case Action::turn_left: return turn(v.angle_y, -turn_step);
    case Action::turn_right: return turn(v.angle_y, turn_step);
    case Action::roll_left: return turn(v.angle_z, -turn_step);
    case Action::roll_right: return turn(v.angle_z, turn_step);
    case Action::zoom_in: return zoom_by(v, zoom_step);
    case Action::zoom_out: return zoom_by(v, 1 / zoom_step);
    case Action::move_up: return move_by(v, 0, -move_step);
    case Action::move_down: return move_by(v, 0, move_step);
    case Action::move_left: return move_by(v, -move_step, 0);
    case Action::move_right: return move_by(v, move_step, 0);
    case Action::toggle_perspective: v.perspective = !v.perspective; return true;
    case Action::toggle_clip: v.clip = !v.clip; return true;
    case Action::shrink_clip: return resize_clip(v, -clip_step);
    case Action::grow_clip: return resize_clip(v, clip_step);
  }
  return false;
}

bool drag(View& v, int dx, int dy, int buttons) {
  bool changed = false;
  if ((buttons & left_button) != 0 && (dx != 0 || dy != 0)) {
    turn(v.angle_y, static_cast<float>(dx) * drag_turn);
    turn(v.angle_x, static_cast<float>(-dy) * drag_turn);
    changed = true;
  }
  if ((buttons & right_button) != 0) changed = move_by(v, dx, dy) || changed;
  if ((buttons & middle_button) != 0 && dy != 0)
    changed = zoom_by(v, std::pow(zoom_step, static_cast<float>(-dy) / 32)) || changed;
  return changed;
}

int degrees(float radians) {
  const long d = std::lround(static_cast<double>(wrapped(radians)) * 180.0 / std::numbers::pi);
  return static_cast<int>(d <= -180 ? d + 360 : d);
}

Status status_lines(const std::string& name, const char* unit, int count, int vertices,
                    const View& v, std::size_t columns) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "  %d %s  %d vertices", count, unit, vertices);
  const std::string counts = buf;
  // The name gives way to the counts, down to a few characters and "...".
  std::string file = name;
  if (name.size() + counts.size() > columns) {
    const std::size_t room = columns > counts.size() + 3 ? columns - counts.size() - 3 : 0;
    const std::size_t keep = std::max<std::size_t>(room, 8);
    if (keep < name.size()) file = name.substr(0, keep) + "...";
  }
  file += counts;
  std::snprintf(buf, sizeof buf, "x %d  y %d  z %d  zoom %.2f  %s  clip %s", degrees(v.angle_x),
                degrees(v.angle_y), degrees(v.angle_z), static_cast<double>(v.zoom),
                v.perspective ? "perspective" : "parallel", v.clip ? "on" : "off");
  return {file.substr(0, columns), std::string(buf).substr(0, columns)};
}

const char* const* help_lines() {
  static const char* const lines[] = {
      "arrows     turn about x and y",
      "PgUp PgDn  turn about z",
      "+ -        zoom in, out",
      "w a s d    move up, left, down, right",
      "p          perspective or parallel",
      "c          clip to the rectangle; [ ] shrink, grow it",
      "r          back to the start",
      "h          this help",
      "Esc q      quit",
      "mouse      left drag turns, right drag moves, middle drag zooms",
      nullptr};
  return lines;
}

}  // namespace wkview
