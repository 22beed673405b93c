// The console of the era: text mode and the state of the console calls (conio.h), one model
// shared by every backend. A program starts in text mode; the console opens the session's
// backend (chosen as for graphics) at its first output, so a program that shows nothing opens
// nothing; initgraph shows the graphics screen and closegraph the text screen again, whose
// cells were kept. Where no backend can open, what the console writes goes to the real
// standard output as plain text, so that its messages still reach the user.
//
// What the standard streams, and any other part of the surface, may build on (stable):
//   console()                 the session's console
//   ensure_open()             opens the backend for the console if none is open; true when one
//                             is (at the first console call or output)
//   text_mode()               whether the text screen is shown (text mode) or graphics
//   write(bytes)              bytes at the cursor as standard output showed them through the
//                             BIOS teletype: in text mode into the cells in the attribute, in
//                             graphics mode drawn on the graphics screen in the BIOS font of the
//                             mode; opens the backend; presents when a frame is due
//   cursor_x(), cursor_y(), set_cursor(x, y)
//                             the cursor of the screen shown, from 0 at the top left
//   key_waiting(), read_key() the keyboard as kbhit and getch see it (a key pushed back first);
//                             read_key waits, sleeping in the backend's event wait
//   echo(key)                 a key shown as getche shows it (printable keys and Enter)
//   sync()                    shows what the program wrote into text memory directly
// The console calls of conio.h (surface/calls/conio*.cpp) are thin steps onto these and onto
// text(), the text screen itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "surface/devices/key_reader.h"
#include "surface/model/text_screen.h"

namespace wirekit::surface {

class Session;

class Console {
 public:
  explicit Console(Session& session) : session_(session) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool ensure_open();
  bool text_mode() const;
  // The text screen, kept while graphics are shown.
  TextScreen& text();

  // Standard output's bytes, as the BIOS teletype showed them (text_screen.h, teletype): \n is
  // a new line, \r, \b, \t and \a as the teletype took them. In graphics mode in colour
  // `graphics_colour` (the low four bits; bit 7 exclusive-ors the character in).
  void write(std::string_view bytes);
  int graphics_colour = 7;
  // A byte as putch writes it (text_screen.h, put; the window scrolls when `scroll`): in text
  // mode inside the window, in the attribute; in graphics mode drawn at the cursor in the
  // attribute's foreground, \n down a row in the same column, the window playing no part.
  void put(std::uint8_t byte, bool scroll = true);

  int cursor_x() const;
  int cursor_y() const;
  // Refused (false) off the screen shown.
  bool set_cursor(int x, int y);

  bool key_waiting();
  int read_key();
  // Pushes a key back, to be the next one read; false when one is waiting there already.
  bool push_back(std::uint8_t key);
  // The key shown as getche shows it: printable keys as characters, Enter as a return to the
  // start of the row; the second code of an extended key is never shown.
  void echo(int key);

  // Text memory handed to the program (MK_FP(0xB800, ...)): from then on, what it writes there
  // is looked for at every sync().
  std::uint8_t* video_memory();
  void sync();

  // Frames of the text screen: before each clrscr, before graphics take the screen, and at
  // the end, each only when the screen changed since its last frame.
  void snapshot_if_changed();
  void snapshot();

  // The console has used the backend: it opened it, or wrote the text screen since it opened.
  // A backend that only graphics used closes with closegraph; one the console uses stays until
  // the end.
  bool in_use() const;
  // The session took a backend.
  void attached();
  // Graphics opened, or closed: the cursor of the graphics screen starts at the top left.
  void graphics_started();
  // The clock of the blink, from when the text screen was last shown.
  std::chrono::steady_clock::time_point blink_start = std::chrono::steady_clock::now();

  // textmode's number before the last textmode, for LASTMODE.
  int last_mode = text_mode_c80;

  // Keys from standard input when no backend is open.
  KeyReader& standard_input() { return standard_input_; }

 private:
  // After output: a frame presented if one is due.
  void shown();
  void bell();
  void to_standard_output(std::uint8_t byte);
  void graphics_byte(std::uint8_t byte, int colour, bool stream);

  Session& session_;
  bool opened_ = false;         // the console opened the backend
  bool tried_ = false;          // and tried to, once until graphics open or close
  std::uint64_t generation_at_attach_ = 0;
  std::optional<int> pushed_back_;
  bool after_zero_ = false;     // the key read last was the 0 that begins an extended key
  bool second_code_ = false;    // the key read last was the code after such a 0
  int graphics_x_ = 0, graphics_y_ = 0;
  std::uint64_t snapshot_generation_ = 0;  // the text screen's when last snapshotted
  std::vector<std::uint8_t> video_seen_;   // text memory as the console last saw it
  bool after_return_ = false;              // standard output: a \r was written last
  KeyReader standard_input_{0};
};

Console& console();

}  // namespace wirekit::surface
