// The host terminal's cursor for programs without graphics: clearing and moving it, only while
// no backend draws there and standard output is a terminal.
#pragma once

namespace wirekit::surface {

void clear_host_terminal();
// x and y from 1, as gotoxy takes them.
void move_host_cursor(int x, int y);
// Ends the line that the program's last output left open. For a wait for a key that meets the
// end of input: the program goes on to end, and its prompt ("Press any key to halt:") would
// leave the shell's prompt on the same line.
void end_host_line();

}  // namespace wirekit::surface
