// The console's side of the caught streams: output drawn at the cursor, standard input typed
// with the DOS line editing or read from the real input, and the choice made before main of
// whether to catch the streams at all.
#include "surface/session/console_streams.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "surface/devices/stream_capture.h"
#include "surface/model/line_editor.h"
#include "surface/model/teletype.h"
#include "surface/session/backend.h"
#include "surface/session/session.h"

namespace wirekit::surface {
namespace {

// The BIOS sounded the bell code as a short beep of about this pitch and length.
constexpr unsigned bell_hz = 896;
constexpr unsigned bell_ms = 500;

// Bytes for the cursor: '\n' as the C library of DOS wrote it, carriage return and line feed.
std::string as_written(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Whether standard output is copied to the real one while a screen shows it: not on the
// terminal, which shows the screen itself.
bool copy_while_shown = true;

class ConsoleStreams final : public StreamConsole {
 public:
  void show(int, std::string_view bytes) override { put(as_written(bytes)); }

  // Draws at the console's cursor: in graphics modes by the BIOS teletype.
  void put(std::string_view bytes) {
    Session& s = session();
    if (!s.is_open()) return;
    int bells = 0;
    s.drew(GraphicsTeletype::write(s.screen, cursor_, bytes, GraphicsTeletype::dos_colour,
                                   &bells));
    for (; bells > 0; --bells) {
      s.tone(bell_hz);
      s.delay(bell_ms);
      s.tone(0);
    }
  }

  std::size_t read_input(char* buf, std::size_t size) override {
    if (line_.empty()) {
      if (end_after_line_) {
        end_after_line_ = false;
        return 0;
      }
      Session& s = session();
      const bool typed = s.is_open() && s.has_keyboard();
      if (!(typed ? type_line() : read_real_line())) return 0;
    }
    const std::size_t n = std::min(size, line_.size());
    line_.copy(buf, n);
    line_.erase(0, n);
    return n;
  }

 private:
  // A line typed at the console's keyboard, edited and echoed as DOS did; false at the end of
  // input (Ctrl-Z alone, the window closed, the key script used up).
  bool type_line() {
    Session& s = session();
    LineEditor editor(cursor_.column);
    while (!editor.done()) {
      if (s.input_ended()) return false;
      put(editor.key(s.getch()));
    }
    bool ended = false;
    line_ = editor.line(&ended);
    end_after_line_ = ended && !line_.empty();
    return !line_.empty();
  }

  // The next line of the real standard input (a file or a pipe), echoed at the cursor as the
  // console would have shown it typed. Read a byte at a time, so that what follows the line
  // is still there for the keys that getch reads from the same input.
  bool read_real_line() {
    if (raw_ended_) return false;
    for (;;) {
      char c = 0;
      const ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) raw_ended_ = true;
      else line_ += c;
      if (n <= 0 || c == '\n') break;
    }
    put(as_written(line_));
    return !line_.empty();
  }

  TeletypeCursor cursor_;
  std::string line_;   // what the program has still to read of the last line
  bool end_after_line_ = false;
  bool raw_ended_ = false;  // the real input is at its end
};

ConsoleStreams& console() {
  static auto* c = new ConsoleStreams;  // never destroyed: the streams use it to the end
  return *c;
}

}  // namespace

std::string expected_backend(const Settings& settings) {
  if (!settings.console) return {};
  for (const BackendEntry& entry : backends()) {
    if (!settings.surface.empty()) {
      if (settings.surface == entry.name) return entry.name;
      continue;
    }
    if (!entry.only_when_named && entry.available(settings)) return entry.name;
  }
  return {};
}

void start_console_streams() {
  const Settings settings = read_settings();
  const std::string backend = expected_backend(settings);
  if (backend.empty()) return;
  // Standard error is always copied: the terminal backend keeps it for the shell while its
  // picture is up.
  copy_while_shown = backend != "terminal";
  start_stream_capture(&console(), CaptureOptions{});
}

void console_shown(bool shown) { set_stream_copies(!shown || copy_while_shown, true); }

void release_console_streams() { stop_stream_capture(); }

void echo_on_console(std::string_view bytes) { console().put(bytes); }

}  // namespace wirekit::surface
