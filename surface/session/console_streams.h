// The standard streams on the console: what a program of the era writes to standard output and
// standard error is shown at the console's cursor (in graphics modes drawn by the BIOS
// teletype), and standard input is read from the console's keyboard with the era's line
// editing, echoed at the cursor. Headless, the text still reaches the real standard output, and
// standard input is the real one, echoed.
#pragma once

#include <string_view>

#include "surface/session/settings.h"

namespace wirekit::surface {

// Before main, in programs of the era: catches the streams, unless WIREKIT_CONSOLE is off or
// no backend could open here (then the streams stay the real ones, so that the messages of a
// graphics error reach the user as written).
void start_console_streams();
// Whether the streams were caught for these settings: the backend the console would open,
// by name, or empty when none could.
std::string expected_backend(const Settings& settings);
// A screen of the console is shown now, or no more: while one is, standard output is copied
// to the real one only where that is not the screen itself (not on the terminal); while none
// is, it is written out as it comes.
void console_shown(bool shown);
// No backend opened after all: the streams become the real ones again, with what they held.
void release_console_streams();
// Bytes for the console's cursor that are no program output (the echo of typed keys).
void echo_on_console(std::string_view bytes);

}  // namespace wirekit::surface
