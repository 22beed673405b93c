// The host terminal's cursor for programs without graphics: clearing and moving it, only while
// no backend draws there and standard output is a terminal.
#pragma once

namespace wirekit::surface {

void clear_host_terminal();
// x and y from 1, as gotoxy takes them.
void move_host_cursor(int x, int y);

}  // namespace wirekit::surface
