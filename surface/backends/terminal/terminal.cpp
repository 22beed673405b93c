// The terminal backend: the screen drawn with half blocks in the colours the terminal shows,
// keys read raw without echo, and the terminal restored on every way out: by the program
// itself at a normal end, an exit, a quick_exit, a failed assertion and any signal whose
// default would end it (then ending as that signal does), and by its guardian where the
// program cannot (_exit, SIGKILL, a signal that finds no handler). What is written to standard
// error meanwhile is held and shown after.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/check.h"
#include "surface/session/backend.h"
#include "surface/devices/key_reader.h"
#include "surface/devices/stream_capture.h"
#include "surface/backends/terminal/guardian.h"
#include "surface/backends/terminal/held_stderr.h"
#include "surface/backends/terminal/terminal_frame.h"
#include "surface/backends/terminal/write_all.h"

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

// The terminal itself: while the console catches the program's streams, descriptors 1 and 2
// are its pipes and the terminal is where the copies kept are.
int out_fd() { return real_descriptor(STDOUT_FILENO); }

// Async-signal-safe: only write(2), dup2(2), lseek(2), read(2), ftruncate(2), tcsetattr(3),
// send(2). The guardian hears of it once all is given back.
void restore_terminal() {
  if (screen_taken) {
    write_all(out_fd(), leave_sequence, sizeof leave_sequence - 1);
    screen_taken = 0;
  }
  held_stderr::release();
  if (termios_saved) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
    termios_saved = 0;
  }
  guardian::released();
}

void on_fatal_signal(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_resize(int) { resized = 1; }

// Async-signal-safe: takes the screen and raw mode again, as after open. The guardian hears of
// it first, so that there is no moment when the terminal is taken and it does not know.
void take_terminal() {
  guardian::taken();
  if (have_raw && tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_termios) == 0) termios_saved = 1;
  write_all(out_fd(), enter_sequence, sizeof enter_sequence - 1);
  held_stderr::hold();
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

// Signals whose default ends the program, caught only where nothing else has been set for
// them (a program's own handler, an ignored SIGPIPE and a sanitizer's report stay as they
// are): the terminal is given back before the program ends as the signal would end it.
constexpr int ending_signals[] = {SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGTRAP,
                                  SIGSYS,  SIGPIPE, SIGALRM, SIGUSR1,   SIGUSR2, SIGVTALRM,
                                  SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,  SIGIO};

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_terminal);
  std::at_quick_exit(restore_terminal);
  wirekit::runtime::failure_hook() = restore_terminal;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  for (int sig : ending_signals) {
    struct sigaction now;
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
        (now.sa_flags & SA_SIGINFO) == 0)
      sigaction(sig, &sa, nullptr);
  }
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_suspend;
  sigaction(SIGTSTP, &sa, nullptr);
}

// The guardian of this opening of the terminal, told the state of the terminal from now on.
void start_guardian() {
  guardian::Watch w;
  w.screen = out_fd();
  w.leave = leave_sequence;
  w.leave_size = sizeof leave_sequence - 1;
  if (have_raw) {
    w.settings = STDIN_FILENO;
    w.saved = saved_termios;
    w.raw = raw_termios;
  }
  w.held = held_stderr::file();
  w.terminal_stderr = held_stderr::terminal();
  guardian::start(w);
}

TerminalFrame::Size terminal_size() {
  winsize ws{};
  if (ioctl(out_fd(), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return {80, 24};
  return {ws.ws_col, ws.ws_row};
}

class Terminal final : public Backend {
 public:
  explicit Terminal(ColourDepth depth) : frame_(depth) {}

  bool open(std::string* error) {
    if (!isatty(out_fd())) {
      if (error) *error = "standard output is not a terminal";
      return false;
    }
    install_handlers();
    held_stderr::prepare(reported_warnings());
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_termios) == 0) {
      termios raw = saved_termios;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C
      raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      raw_termios = raw;
      have_raw = 1;
    }
    start_guardian();
    take_terminal();
    return true;
  }

  ~Terminal() override { close(); }

  // The terminal draws no mouse cursor.
  void present(const Screen& screen, const MouseDriver&) override {
    last_ = &screen;
    out_.clear();
    if (resized) frame_.invalidate();  // resized, or the terminal was away: send it all
    resized = 0;
    frame_.encode(screen, terminal_size(), out_);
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

  void close() override {
    have_raw = 0;
    restore_terminal();
    guardian::stop();
  }
  bool shows_drawing() const override { return true; }

 private:
  TerminalFrame frame_;
  KeyReader input_{STDIN_FILENO};
  std::string out_;
  const Screen* last_ = nullptr;
  bool ended_ = false;
};

}  // namespace

const bool terminal_built = true;

// TERM unset or dumb: a terminal that cannot move its cursor or show colour.
bool terminal_available(const Settings& settings) {
  return isatty(out_fd()) != 0 && guess_colour_depth(settings.term, settings.colorterm);
}

std::unique_ptr<Backend> open_terminal(const char*, const Settings& settings, std::string* error) {
  const auto guessed = guess_colour_depth(settings.term, settings.colorterm);
  if (!guessed) {
    if (error) *error = "TERM is unset or dumb, so the terminal cannot show a picture";
    return nullptr;
  }
  auto t = std::make_unique<Terminal>(settings.colours.value_or(*guessed));
  if (!t->open(error)) return nullptr;
  return t;
}

}  // namespace wirekit::surface
