// The terminal backend: the graphics screen drawn with half blocks in the colours the terminal
// shows, text mode as the terminal's own text, keys read raw without echo, and the terminal
// restored on every way out: by the program itself at a normal end, an exit, a quick_exit, a
// failed assertion and any signal whose default would end it (then ending as that signal
// does), and by its guardian where the program cannot (_exit, SIGKILL, a signal that finds no
// handler). The text screen's last lines stay in the shell after a normal end. What is written
// to standard error meanwhile is held and shown after.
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
#include "surface/devices/mouse.h"
#include "surface/devices/stream_capture.h"
#include "surface/backends/terminal/guardian.h"
#include "surface/backends/terminal/held_stderr.h"
#include "surface/backends/terminal/terminal_frame.h"
#include "surface/backends/terminal/terminal_pictures.h"
#include "surface/snapshot/snapshot.h"
#include "surface/backends/terminal/terminal_text.h"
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
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
// What removes the kitty pictures placed, written before leaving (set once they are used).
char pictures_leave[64];
volatile sig_atomic_t pictures_leave_size = 0;

// The terminal itself: while the console catches the program's streams, descriptors 1 and 2
// are its pipes and the terminal is where the copies kept are.
int out_fd() { return real_descriptor(STDOUT_FILENO); }

// Async-signal-safe: only write(2), dup2(2), lseek(2), read(2), ftruncate(2), tcsetattr(3),
// send(2). The guardian hears of it once all is given back.
void restore_terminal() {
  if (screen_taken) {
    write_all(out_fd(), pictures_leave, static_cast<std::size_t>(pictures_leave_size));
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

// The terminal's size in pixels, 0 x 0 when it does not say.
std::pair<int, int> terminal_pixels() {
  winsize ws{};
  if (ioctl(out_fd(), TIOCGWINSZ, &ws) != 0) return {0, 0};
  return {ws.ws_xpixel, ws.ws_ypixel};
}

// The protocol for pictures: the one the setting forces, none when it refuses them, else the
// one the terminal answers to (asked only when its answers can be read).
TerminalPictures choose_pictures(const Settings& settings) {
  const bool tmux = !settings.tmux.empty();
  switch (settings.terminal_graphics) {
    case TerminalGraphics::off: return {ImageProtocol::none, tmux, 0, 0};
    case TerminalGraphics::kitty: return {ImageProtocol::kitty, tmux, 0, 0};
    case TerminalGraphics::sixel: return {ImageProtocol::sixel, tmux, 0, 0};
    case TerminalGraphics::ask: break;
  }
  if (!have_raw || !isatty(STDIN_FILENO)) return {ImageProtocol::none, tmux, 0, 0};
  const TerminalAnswers a = ask_terminal(STDIN_FILENO, out_fd(), tmux, 250);
  return {choose_protocol(a), tmux, a.cell_width, a.cell_height};
}

class Terminal final : public Backend {
 public:
  explicit Terminal(ColourDepth depth) : depth_(depth), frame_(depth), text_(depth) {}

  void open(const Settings& settings) {
    install_handlers();
    held_stderr::prepare();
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
    pictures_ = choose_pictures(settings);
    const std::string leave = pictures_.clear();
    if (leave.size() < sizeof pictures_leave) {
      leave.copy(pictures_leave, leave.size());
      pictures_leave_size = static_cast<sig_atomic_t>(leave.size());
      guardian::leave_also(pictures_leave, leave.size());
    }
  }

  ~Terminal() override { close(); }

  // Half blocks draw no mouse cursor; a picture shows it as the window does.
  void present(const Screen& screen, const MouseDriver& mouse) override {
    last_ = &screen;
    out_.clear();
    // Resized, the terminal away, or text and graphics changing places: send it all.
    if (resized || screen.shows_text() != showing_text_) {
      frame_.invalidate();
      text_.invalidate();
      pictures_.invalidate();
      if (pictures_.protocol() != ImageProtocol::none) out_ += pictures_.clear() + "\x1b[2J";
      if (!screen.shows_text()) out_ += "\x1b[?25l";
    }
    resized = 0;
    showing_text_ = screen.shows_text();
    if (showing_text_) {
      text_.encode(screen.text(), terminal_size(), out_);
    } else if (pictures_.protocol() != ImageProtocol::none) {
      Image picture = capture(screen);
      mouse.draw_cursor(screen, picture.rgb);
      const auto size = terminal_size();
      const auto [xpixels, ypixels] = terminal_pixels();
      out_ += pictures_.show(picture, size.cols, size.rows, xpixels, ypixels);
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
    guardian::stop();
  }
  bool shows_drawing() const override { return true; }

 private:
  ColourDepth depth_;
  TerminalFrame frame_;
  TerminalText text_;
  TerminalPictures pictures_{ImageProtocol::none, false, 0, 0};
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
  t->open(settings);
  return t;
}

}  // namespace wirekit::surface
