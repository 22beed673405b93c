// DOS line input: echo, Backspace, Esc, Enter and Ctrl-Z over a list of typed characters.
#include "surface/model/line_editor.h"

#include <algorithm>

namespace wirekit::surface {
namespace {

constexpr int backspace = 8, tab = 9, enter = 13, esc = 27, ctrl_d = 4, ctrl_z = 26;
constexpr int left_scan = 75;  // the left arrow rubs out as Backspace does
constexpr int tab_stop = 8;

std::string repeated(const char* piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

}  // namespace

std::string LineEditor::key(int code) {
  if (done_) return {};
  if (extended_) {
    extended_ = false;
    return code == left_scan ? erase_last() : std::string{};
  }
  switch (code) {
    case 0: extended_ = true; return {};
    case enter: done_ = true; return "\r\n";
    case backspace: return erase_last();
    case esc: return cancel();
    default: break;
  }
  if (code < 0 || code > 0xFF) return {};
  if (typed_.size() >= max_length) return "\a";
  std::string echo;
  char byte = static_cast<char>(code);
  if (code == tab) {
    echo.assign(static_cast<std::size_t>(tab_stop - column_ % tab_stop), ' ');
  } else if (code < 0x20) {
    // Control characters show as a caret and their letter; Ctrl-D stands for Ctrl-Z where a
    // terminal keeps Ctrl-Z for its shell.
    if (code == ctrl_d || code == ctrl_z) byte = end_of_file;
    echo = {'^', static_cast<char>('@' + code)};
  } else {
    echo = {byte};
  }
  const int cells = static_cast<int>(echo.size());
  typed_.push_back({byte, cells});
  column_ += cells;
  return echo;
}

std::string LineEditor::erase_last() {
  if (typed_.empty()) return {};
  const int cells = typed_.back().cells;
  typed_.pop_back();
  column_ -= cells;
  return repeated("\b \b", cells);
}

// Esc: DOS shows a backslash, goes to the next line and starts the line again below where it
// began.
std::string LineEditor::cancel() {
  typed_.clear();
  column_ = start_column_;
  return "\\\r\n" + std::string(static_cast<std::size_t>(std::max(0, start_column_ % 80)), ' ');
}

std::string LineEditor::line(bool* ended) const {
  std::string s;
  bool end = false;
  for (const Typed& t : typed_) {
    if (t.byte == end_of_file) {
      end = true;
      break;
    }
    s += t.byte;
  }
  if (!end) s += '\n';
  if (ended != nullptr) *ended = end;
  return s;
}

}  // namespace wirekit::surface
