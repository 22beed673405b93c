// The console's side of the caught streams: output drawn at the cursor, standard input typed
// with the DOS line editing or read from the real input, and the choice made before main of
// whether to catch the streams at all.
#include "surface/session/console_streams.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "surface/devices/stream_capture.h"
#include "surface/model/line_editor.h"
#include "surface/session/backend.h"
#include "surface/session/console.h"
#include "surface/session/session.h"

namespace wirekit::surface {
namespace {

// Whether standard output is copied to the real one while a screen shows it: not on the
// terminal, which shows the screen itself.
bool copy_while_shown = true;

class ConsoleStreams final : public StreamConsole {
 public:
  void show(int, std::string_view bytes) override { put(bytes); }

  // At the console's cursor, as the teletype showed standard output. Where no backend can
  // open, the bytes have gone to the real stream already, and the streams become the real
  // ones.
  void put(std::string_view bytes) {
    Console& c = console();
    if (!c.ensure_open()) {
      release_console_streams();
      return;
    }
    c.write(bytes);
  }

  std::size_t read_input(char* buf, std::size_t size) override {
    if (line_.empty()) {
      if (end_after_line_) {
        end_after_line_ = false;
        return 0;
      }
      Session& s = session();
      const bool typed = console().ensure_open() && s.has_keyboard();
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
    LineEditor editor(console().cursor_x());
    while (!editor.done()) {
      if (s.input_ended()) return false;
      put(editor.key(console().read_key()));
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
    put(line_);
    return !line_.empty();
  }

  std::string line_;   // what the program has still to read of the last line
  bool end_after_line_ = false;
  bool raw_ended_ = false;  // the real input is at its end
};

ConsoleStreams& streams_console() {
  static auto* c = new ConsoleStreams;  // never destroyed: the streams use it to the end
  return *c;
}

}  // namespace

std::string expected_backend(const Settings& settings) {
  if (!settings.console) return {};
  const BackendEntry* entry = likely_entry(settings);
  return entry != nullptr ? entry->name : std::string();
}

void start_console_streams() {
  const Settings settings = read_settings();
  const std::string backend = expected_backend(settings);
  if (backend.empty()) return;
  // Standard error is always copied: the terminal backend keeps it for the shell while its
  // picture is up.
  copy_while_shown = backend != "terminal";
  start_stream_capture(&streams_console(), CaptureOptions{});
}

void console_shown(bool shown) { set_stream_copies(!shown || copy_while_shown, true); }

void release_console_streams() { stop_stream_capture(); }

void echo_on_console(std::string_view bytes) { streams_console().put(bytes); }

}  // namespace wirekit::surface
