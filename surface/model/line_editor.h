// The console's line input as DOS read a line from the keyboard: typed characters are echoed,
// Backspace takes the last one back, Esc starts the line again, Enter ends it, and Ctrl-Z marks
// the end of input. Keys in, echo and finished lines out; no screen and no keyboard here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wirekit::surface {

class LineEditor {
 public:
  // DOS kept 127 characters of a line (and the carriage return); a key past that beeps.
  static constexpr std::size_t max_length = 127;
  // The character that marks the end of input in DOS text, shown as ^Z.
  static constexpr char end_of_file = 0x1A;

  // `column` is where the cursor stands when the line starts, so that tabs line up.
  explicit LineEditor(int column = 0) : start_column_(column), column_(column) {}

  // Takes one key code of the console keyboard (an extended key is 0, then its scan code).
  // Returns the bytes to show at the cursor for it, as the teletype takes them ("\b \b" to
  // rub out a cell, "\a" to beep, "\r\n" to end the line).
  std::string key(int code);

  // Whether Enter has ended the line.
  bool done() const { return done_; }
  // The finished line as a program reads it: the characters before any Ctrl-Z, with '\n'
  // when no Ctrl-Z was typed. `ended` says whether the line marked the end of input.
  std::string line(bool* ended) const;

 private:
  std::string erase_last();
  std::string cancel();

  struct Typed {
    char byte;
    int cells;  // how many cells its echo took (a tab up to 8, a control character 2)
  };
  std::vector<Typed> typed_;
  int start_column_;
  int column_;             // where the echo has taken the cursor, for tab stops
  bool extended_ = false;  // the previous code was the 0 of an extended key
  bool done_ = false;
};

}  // namespace wirekit::surface
