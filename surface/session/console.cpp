// The console: its backend opened at the first output, writing in text and graphics mode, the
// keyboard with a key pushed back, text memory written directly, and frames of the text screen.
#include "surface/session/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "surface/devices/keys.h"
#include "surface/model/cp437.h"
#include "surface/session/session.h"

namespace wirekit::surface {
namespace {

constexpr std::uint8_t bell_code = 7, backspace = 8, tab = 9, line_feed = 10,
                       carriage_return = 13;

}  // namespace

Console& console() { return session().console; }

bool Console::ensure_open() {
  if (session_.has_backend()) return true;
  if (tried_) return false;
  tried_ = true;
  if (session_.open_backend() != OpenedBackend::Outcome::opened) return false;
  opened_ = true;
  blink_start = std::chrono::steady_clock::now();
  return true;
}

bool Console::text_mode() const { return session_.screen.shows_text(); }

TextScreen& Console::text() { return session_.screen.text(); }

bool Console::in_use() const {
  return opened_ || session_.screen.text().generation() != generation_at_attach_;
}

void Console::attached() {
  opened_ = false;
  generation_at_attach_ = session_.screen.text().generation();
}

void Console::graphics_started() {
  graphics_x_ = graphics_y_ = 0;
  tried_ = false;
}

void Console::shown() { session_.shown_changed(); }

// A short beep, the program waiting for it as it did for the BIOS's.
void Console::bell() {
  session_.tone(880);
  session_.delay(125);
  session_.tone(0);
}

// Without a backend: the characters as UTF-8 text, a return (alone or before a line feed) as
// a new line, so that what the program says still reads as it did on the screen.
void Console::to_standard_output(std::uint8_t byte) {
  std::string out;
  if (byte == carriage_return) {
    out = "\n";
  } else if (byte == line_feed) {
    if (!after_return_) out = "\n";
  } else if (byte == bell_code || byte == backspace || byte == tab) {
    out = static_cast<char>(byte);
  } else {
    append_cp437(out, byte);
  }
  after_return_ = byte == carriage_return;
  std::fputs(out.c_str(), stdout);
}

void Console::graphics_byte(std::uint8_t byte, int colour, bool stream) {
  Screen& screen = session_.screen;
  auto next_row = [&] {
    if (graphics_y_ + 1 < screen.bios_rows()) {
      ++graphics_y_;
    } else {
      session_.drew(screen.bios_scroll() / 8);
    }
  };
  switch (byte) {
    case bell_code: bell(); return;
    case backspace:
      if (graphics_x_ > 0) --graphics_x_;
      return;
    case carriage_return: graphics_x_ = 0; return;
    case line_feed:
      if (stream) graphics_x_ = 0;
      next_row();
      return;
    case tab:
      if (!stream) break;
      for (int stop = std::min((graphics_x_ / 8 + 1) * 8, screen.bios_columns());
           graphics_x_ < stop;)
        graphics_byte(TextScreen::blank, colour, stream);
      return;
    default: break;
  }
  session_.drew(screen.bios_char(graphics_x_, graphics_y_, byte, colour) / 8);
  if (++graphics_x_ >= screen.bios_columns()) {
    graphics_x_ = 0;
    next_row();
  }
}

void Console::write(std::string_view bytes) {
  ensure_open();
  sync();
  if (!session_.has_backend()) {
    for (const char c : bytes) to_standard_output(static_cast<std::uint8_t>(c));
    std::fflush(stdout);
    return;
  }
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (!text_mode()) {
      graphics_byte(byte, graphics_colour, true);
    } else if (text().teletype(byte)) {
      bell();
    }
  }
  shown();
}

void Console::put(std::uint8_t byte, bool scroll) {
  ensure_open();
  sync();
  if (!session_.has_backend()) {
    to_standard_output(byte);
    std::fflush(stdout);
    return;
  }
  if (!text_mode()) {
    const std::uint8_t attribute = text().attribute();
    graphics_byte(byte, (attribute & 15) | (attribute & 0x80), false);
  } else if (text().put(byte, scroll)) {
    bell();
  }
  shown();
}

int Console::cursor_x() const {
  return text_mode() ? session_.screen.text().cursor_x() : graphics_x_;
}

int Console::cursor_y() const {
  return text_mode() ? session_.screen.text().cursor_y() : graphics_y_;
}

bool Console::set_cursor(int x, int y) {
  if (text_mode()) {
    const bool moved = text().set_cursor(x, y);
    if (moved) shown();
    return moved;
  }
  const Screen& screen = session_.screen;
  if (x < 0 || y < 0 || x >= screen.bios_columns() || y >= screen.bios_rows()) return false;
  graphics_x_ = x;
  graphics_y_ = y;
  return true;
}

bool Console::key_waiting() {
  sync();
  return pushed_back_ || session_.kbhit();
}

int Console::read_key() {
  sync();
  int key = 0;
  if (pushed_back_) {
    key = *pushed_back_;
    pushed_back_.reset();
  } else {
    key = session_.getch();
  }
  second_code_ = after_zero_;
  after_zero_ = key == 0 && !after_zero_;
  return key;
}

bool Console::push_back(std::uint8_t key) {
  if (pushed_back_) return false;
  pushed_back_ = key;
  return true;
}

void Console::echo(int key) {
  if (second_code_) return;
  if (key == keycode::enter) {
    put(carriage_return);
  } else if (key >= 0x20 && key <= 0xFF && key != 0x7F) {
    put(static_cast<std::uint8_t>(key));
  }
}

std::uint8_t* Console::video_memory() {
  if (video_seen_.empty()) {
    const auto shown_cells = std::as_const(text()).memory().first(text().shown_bytes());
    video_seen_.assign(shown_cells.begin(), shown_cells.end());
  }
  return text().memory();
}

void Console::sync() {
  if (video_seen_.empty()) return;
  const auto now = std::as_const(text()).memory().first(text().shown_bytes());
  if (now.size() == video_seen_.size() && std::equal(now.begin(), now.end(), video_seen_.begin()))
    return;
  video_seen_.assign(now.begin(), now.end());
  text().touch();
  ensure_open();
  shown();
}

void Console::snapshot_if_changed() {
  if (text().generation() != snapshot_generation_) snapshot();
}

void Console::snapshot() {
  if (!text_mode()) return;
  session_.snapshot();
  snapshot_generation_ = text().generation();
}

}  // namespace wirekit::surface
