// The terminal's guardian: a small process started with the terminal backend that gives the
// terminal back when the program cannot, however the program ends (_exit, SIGKILL, a signal no
// handler sees). The program tells it over a socket whether it has the terminal taken; when the
// program is gone its end of the socket closes, and if the terminal was still taken the
// guardian leaves the alternate screen, restores the settings the terminal had (unless another
// program has set its own since) and writes out the held standard error.
#pragma once

#include <termios.h>

#include <cstddef>

namespace wirekit::surface::guardian {

// What the guardian gives back; descriptors of the program's, inherited by the guardian.
struct Watch {
  int screen = -1;          // where the picture is drawn
  const char* leave = "";   // what leaves the picture: alternate screen, cursor, colours
  std::size_t leave_size = 0;
  int settings = -1;        // the terminal whose settings are restored, or -1
  termios saved{};          // the settings to restore
  termios raw{};            // the program's, which show that nobody has set others since
  int held = -1;            // the held standard error, or -1
  int terminal_stderr = -1; // where it is written out
};

// Starts the guardian (the program's own process is not its parent, so that it never waits
// for it); false when it could not be started. The terminal counts as not taken.
bool start(const Watch& watch);
// Async-signal-safe: the terminal has been taken, or given back.
void taken();
void released();
// More to write before the watch's own leave sequence (what removes the pictures placed):
// at most most_also bytes, replacing what was given before.
constexpr std::size_t most_also = 63;
void leave_also(const char* bytes, std::size_t size);
// The program has given the terminal back for good: the guardian ends.
void stop();

}  // namespace wirekit::surface::guardian
