// The terminal backend: the screen drawn with 24-bit colour and half blocks, keys read raw
// without echo, and the terminal restored on every way out (normal end, exit, Ctrl-C, SIGTERM).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/check.h"
#include "surface/backend.h"
#include "surface/keys.h"
#include "surface/terminal_frame.h"

namespace wirekit::surface {
namespace {

// What the restore needs, kept where a signal handler can reach it.
termios saved_termios;
termios raw_termios;
volatile sig_atomic_t termios_saved = 0;
volatile sig_atomic_t screen_taken = 0;
volatile sig_atomic_t resized = 0;      // the picture must be sent again, whole
volatile sig_atomic_t have_raw = 0;     // raw_termios holds the program's settings
constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

void write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void restore_terminal() {
  if (screen_taken) {
    write_all(leave_sequence, sizeof leave_sequence - 1);
    screen_taken = 0;
  }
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
  write_all(enter_sequence, sizeof enter_sequence - 1);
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
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return {80, 24};
  return {ws.ws_col, ws.ws_row};
}

// One key's worth of bytes from a read: an escape sequence, or one character.
std::size_t parse_key(const unsigned char* b, std::size_t n, KeyQueue& keys) {
  namespace k = keycode;
  if (b[0] != 0x1b || n == 1) {
    const int c = b[0] == '\n' || b[0] == '\r' ? k::enter : b[0] == 0x7f ? k::backspace : b[0];
    keys.push(c);
    return 1;
  }
  if (b[1] != '[' && b[1] != 'O') {
    keys.push(k::esc);
    return 1;
  }
  std::size_t i = 2;
  int number = 0;
  while (i < n && b[i] >= '0' && b[i] <= '9') number = number * 10 + (b[i++] - '0');
  while (i < n && b[i] == ';') ++i;  // modifiers are ignored
  while (i < n && b[i] >= '0' && b[i] <= '9') ++i;
  if (i >= n) return n;
  const unsigned char final_byte = b[i];
  int scan = 0;
  switch (final_byte) {
    case 'A': scan = k::up; break;
    case 'B': scan = k::down; break;
    case 'C': scan = k::right; break;
    case 'D': scan = k::left; break;
    case 'H': scan = k::home; break;
    case 'F': scan = k::end; break;
    case 'P': case 'Q': case 'R': case 'S': scan = k::f1 + (final_byte - 'P'); break;
    case '~':
      switch (number) {
        case 1: case 7: scan = k::home; break;
        case 2: scan = k::insert; break;
        case 3: scan = k::del; break;
        case 4: case 8: scan = k::end; break;
        case 5: scan = k::page_up; break;
        case 6: scan = k::page_down; break;
        case 15: scan = k::f1 + 4; break;
        case 17: case 18: case 19: case 20: case 21: scan = k::f1 + 5 + (number - 17); break;
        default: break;
      }
      break;
    default: break;
  }
  if (scan != 0) {
    keys.push(0);
    keys.push(scan);
  }
  return i + 1;
}

class Terminal final : public Backend {
 public:
  bool open(std::string* error) {
    if (!isatty(STDOUT_FILENO)) {
      if (error) *error = "standard output is not a terminal";
      return false;
    }
    install_handlers();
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
    return true;
  }

  ~Terminal() override { close(); }

  void present(const Screen& screen) override {
    last_ = &screen;
    out_.clear();
    if (resized) frame_.invalidate();  // resized, or the terminal was away: send it all
    resized = 0;
    frame_.encode(screen, terminal_size(), out_);
    write_all(out_.data(), out_.size());
  }

  void pump(KeyQueue& keys, int timeout_ms) override {
    if (ended_) {
      keys.end();
      return;
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) {
      if (resized && last_ != nullptr) present(*last_);
      return;
    }
    if (ready <= 0) return;
    unsigned char buf[64];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      ended_ = true;
      keys.end();
      return;
    }
    for (std::size_t i = 0; n > 0 && i < static_cast<std::size_t>(n);)
      i += parse_key(buf + i, static_cast<std::size_t>(n) - i, keys);
  }

  void close() override {
    have_raw = 0;
    restore_terminal();
  }
  bool shows_drawing() const override { return true; }

 private:
  TerminalFrame frame_;
  std::string out_;
  const Screen* last_ = nullptr;
  bool ended_ = false;
};

}  // namespace

bool terminal_available() { return isatty(STDOUT_FILENO) != 0; }

std::unique_ptr<Backend> open_terminal(const char*, std::string* error) {
  auto t = std::make_unique<Terminal>();
  if (!t->open(error)) return nullptr;
  return t;
}

}  // namespace wirekit::surface
