// The terminal backend: the graphics screen drawn with half blocks in the colours the terminal
// shows, text mode as the terminal's own text, keys read raw without echo, and the terminal
// restored on every way out (normal end, exit, Ctrl-C, SIGTERM); the text screen's last lines
// stay in the shell after a normal end. What is written to standard error meanwhile is held
// and shown after.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/check.h"
#include "surface/session/backend.h"
#include "surface/devices/key_reader.h"
#include "surface/devices/stream_capture.h"
#include "surface/backends/terminal/terminal_frame.h"
#include "surface/backends/terminal/terminal_text.h"

namespace wirekit::surface {
namespace {

// What the restore needs, kept where a signal handler can reach it.
termios saved_termios;
termios raw_termios;
volatile sig_atomic_t termios_saved = 0;
volatile sig_atomic_t screen_taken = 0;
volatile sig_atomic_t resized = 0;      // the picture must be sent again, whole
volatile sig_atomic_t have_raw = 0;     // raw_termios holds the program's settings
// Standard error on a terminal goes to a hidden file while the picture is up, or it would be
// lost with the alternate screen; the restore shows it in the shell.
int held_stderr = -1;                    // the hidden file
int real_stderr = -1;                    // the terminal, duplicated
volatile sig_atomic_t stderr_held = 0;
constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

// The terminal itself: while the console catches the program's streams, descriptors 1 and 2
// are its pipes and the terminal is where the copies kept are.
int out_fd() { return real_descriptor(STDOUT_FILENO); }
int err_fd() { return real_descriptor(STDERR_FILENO); }

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: standard error back to the terminal, and what was held written to it.
void release_stderr() {
  if (!stderr_held) return;
  stderr_held = 0;
  dup2(real_stderr, err_fd());
  if (lseek(held_stderr, 0, SEEK_SET) != 0) return;
  char buf[1024];
  for (ssize_t n; (n = read(held_stderr, buf, sizeof buf)) > 0;)
    write_all(err_fd(), buf, static_cast<std::size_t>(n));
  if (ftruncate(held_stderr, 0) != 0) return;
  lseek(held_stderr, 0, SEEK_SET);
}

void hold_stderr() {
  if (held_stderr < 0 || stderr_held) return;
  if (dup2(held_stderr, err_fd()) >= 0) stderr_held = 1;
}

// Made once, while standard error is still the terminal; the file has no name and lasts as
// long as the process. What was written before stays on the shell's screen, which the
// alternate screen leaves as it was, so only what comes while the picture is up is held.
void prepare_stderr_hold() {
  if (held_stderr >= 0 || !isatty(err_fd())) return;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  real_stderr = dup(err_fd());
  if (real_stderr < 0) {
    std::fclose(file);
    return;
  }
  held_stderr = fileno(file);
}

// Async-signal-safe: only write(2), dup2(2), lseek(2), read(2), ftruncate(2), tcsetattr(3).
void restore_terminal() {
  if (screen_taken) {
    write_all(out_fd(), leave_sequence, sizeof leave_sequence - 1);
    screen_taken = 0;
  }
  release_stderr();
  if (termios_saved) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
    termios_saved = 0;
  }
}

void on_fatal_signal(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_resize(int) { resized = 1; }

// Async-signal-safe: takes the screen and raw mode again, as after open.
void take_terminal() {
  if (have_raw && tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_termios) == 0) termios_saved = 1;
  write_all(out_fd(), enter_sequence, sizeof enter_sequence - 1);
  hold_stderr();
  screen_taken = 1;
  resized = 1;
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped, and the program
// takes it again when it goes on.
void on_suspend(int) {
  const int had_screen = screen_taken;
  restore_terminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // it is blocked while its handler runs
  raise(SIGTSTP);  // stops here until SIGCONT
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_suspend;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (had_screen) take_terminal();
}

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_terminal);
  wirekit::runtime::failure_hook() = restore_terminal;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_suspend;
  sigaction(SIGTSTP, &sa, nullptr);
}

TerminalFrame::Size terminal_size() {
  winsize ws{};
  if (ioctl(out_fd(), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return {80, 24};
  return {ws.ws_col, ws.ws_row};
}

class Terminal final : public Backend {
 public:
  explicit Terminal(ColourDepth depth) : depth_(depth), frame_(depth), text_(depth) {}

  void open() {
    install_handlers();
    prepare_stderr_hold();
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_termios) == 0) {
      termios raw = saved_termios;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C
      raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      raw_termios = raw;
      have_raw = 1;
    }
    take_terminal();
  }

  ~Terminal() override { close(); }

  // The terminal draws no mouse cursor.
  void present(const Screen& screen, const MouseDriver&) override {
    last_ = &screen;
    out_.clear();
    // Resized, the terminal away, or text and graphics changing places: send it all.
    if (resized || screen.shows_text() != showing_text_) {
      frame_.invalidate();
      text_.invalidate();
      if (!screen.shows_text()) out_ += "\x1b[?25l";
    }
    resized = 0;
    showing_text_ = screen.shows_text();
    if (showing_text_) {
      text_.encode(screen.text(), terminal_size(), out_);
    } else {
      frame_.encode(screen, terminal_size(), out_);
    }
    write_all(out_fd(), out_.data(), out_.size());
  }

  void pump(Input input, int timeout_ms) override {
    if (ended_) {
      input.keys.end();
      return;
    }
    switch (input_.read(input.keys, timeout_ms)) {
      case KeyReader::Result::interrupted:
        if (resized && last_ != nullptr) present(*last_, input.mouse);
        break;
      case KeyReader::Result::ended:
        ended_ = true;
        break;
      case KeyReader::Result::read:
        break;
    }
  }

  // Text mode's last lines stand in the shell afterwards, as they stayed on the era's screen.
  void close() override {
    std::string lines;
    if (screen_taken && showing_text_ && last_ != nullptr)
      TerminalText::lines(last_->text(), depth_, lines);
    have_raw = 0;
    restore_terminal();
    write_all(out_fd(), lines.data(), lines.size());
    showing_text_ = false;
  }
  bool shows_drawing() const override { return true; }

 private:
  ColourDepth depth_;
  TerminalFrame frame_;
  TerminalText text_;
  bool showing_text_ = false;
  KeyReader input_{STDIN_FILENO};
  std::string out_;
  const Screen* last_ = nullptr;
  bool ended_ = false;
};

}  // namespace

namespace {

// Why the picture cannot be drawn in the terminal here, or nothing when it can. TERM unset or
// dumb: a terminal that cannot move its cursor or show colour.
std::string terminal_problem(const Settings& settings) {
  if (isatty(out_fd()) == 0) return "standard output is not a terminal";
  if (guess_colour_depth(settings.term, settings.colorterm)) return {};
  if (settings.term.empty())
    return "TERM is unset, so the terminal's type is unknown (set TERM to it, such as "
           "xterm-256color)";
  return "TERM=" + shown_safely(settings.term) +
         " names no terminal that can show the picture (set TERM to the terminal's type, such "
         "as xterm-256color)";
}

}  // namespace

const bool terminal_built = true;

bool terminal_available(const Settings& settings, std::string* why_not) {
  std::string why = terminal_problem(settings);
  if (why_not) *why_not = why;
  return why.empty();
}

std::unique_ptr<Backend> open_terminal(const char*, const Settings& settings, std::string* error) {
  if (!terminal_available(settings, error)) return nullptr;
  const auto guessed = guess_colour_depth(settings.term, settings.colorterm);
  auto t = std::make_unique<Terminal>(
      settings.colours.value_or(guessed.value_or(ColourDepth::ansi_16)));
  t->open();
  return t;
}

}  // namespace wirekit::surface
