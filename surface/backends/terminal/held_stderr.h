// Standard error held in a temporary file while the terminal shows the picture (written to the
// terminal it would be lost with the alternate screen), and written out once the terminal is
// given back. One file for the life of the process; every call but prepare is
// async-signal-safe, so that signal handlers and the guardian can give the text back.
#pragma once


namespace wirekit::surface::held_stderr {

// Makes the file once, while standard error is still the terminal (nothing when it is not
// one). What was written before stays on the shell's screen, which the alternate screen leaves
// as it was, so only what comes while the picture is up is held.
void prepare();
// Standard error to the file, while the picture is up.
void hold();
// Standard error back to the terminal, and what the file holds written to it; the file is
// emptied for the next hold.
void release();
// What the guardian needs to do the same after the program: the file's descriptor and the
// terminal's standard error, -1 each until prepared.
int file();
int terminal();
// What `file` holds written to `terminal` (the file's own offset moves), for a process that
// shares the file.
void write_out(int file, int terminal);

}  // namespace wirekit::surface::held_stderr
