// The viewer's state and what each key does to it: orientation, zoom, position on the screen,
// perspective or parallel projection, and the clip rectangle.
#pragma once

#include <cstddef>
#include <string>

namespace wkview {

struct Rect {
  int left, top, right, bottom;  // screen pixels; the area kept lies strictly inside
};

struct View {
  // Radians about the model's x, y and z axes: y is turned first, then x, then z.
  float angle_x = 0, angle_y = 0, angle_z = 0;
  float zoom = 1;         // magnification; 1 is the fitted size
  int move_x = 0, move_y = 0;  // pixels from the centre of the screen
  bool perspective = true;
  bool clip = false;
  Rect clip_rect{160, 120, 480, 360};
  bool help = false;
};

// The view a file opens with, and that `r` brings back.
View start_view();

enum class Action {
  none, quit, reset, help,
  tilt_up, tilt_down, turn_left, turn_right, roll_left, roll_right,
  zoom_in, zoom_out, move_up, move_down, move_left, move_right,
  toggle_perspective, toggle_clip, shrink_clip, grow_clip,
};

// Extended keys (arrows, PgUp, PgDn) come from the console as 0 and then a scan code; pass
// them here as extended_key(scan).
constexpr int extended_key(int scan) { return 0x100 + scan; }
Action action_for_key(int key);

// Changes `view` as the action says; false when nothing changed (quit, none, limits reached).
bool apply(Action action, View& view);

// A mouse drag by (dx, dy) pixels with `buttons` held (a set of the bits below): the left
// button turns, the right one moves, the middle one zooms (upward enlarges). Whether the view
// changed.
bool drag(View& view, int dx, int dy, int buttons);

constexpr int left_button = 1, right_button = 2, middle_button = 4;

// The angles in whole degrees from -179 to 180, as shown on the status line.
int degrees(float radians);

// The two status lines: what is shown ("house.scene  14 polygons  58 vertices", a long name
// shortened to fit the counts in `columns` characters) and how ("x 20  y 30  z 0  zoom 1.00
// perspective  clip on", which fits in 57).
struct Status {
  std::string file;
  std::string view;
};
Status status_lines(const std::string& name, const char* unit, int count, int vertices,
                    const View& view, std::size_t columns = 80);

// The keys, one line each, for the help screen.
const char* const* help_lines();

}  // namespace wkview
