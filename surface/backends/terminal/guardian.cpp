// The guardian's process: forked twice, so that it is no child of the program; it keeps only
// the descriptors it needs (a lock or a pipe the program holds must not outlive the program
// in it) and ignores the signals the terminal sends to its whole group, then reads what the
// program tells it until the socket closes. After the fork only async-signal-safe calls run.
#include "surface/backends/terminal/guardian.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "surface/backends/terminal/held_stderr.h"
#include "surface/backends/terminal/write_all.h"

namespace wirekit::surface::guardian {
namespace {

// What the program says, byte by byte: taken, released, or more to leave with (the byte,
// then a byte of length, then that many bytes).
constexpr char taken_state = 'T';
constexpr char released_state = 'R';
constexpr char leave_message = 'L';

int program_end = -1;  // the program's end of the socket

void tell(const char* bytes, std::size_t size) {
  if (program_end < 0) return;
  while (size > 0) {
    const ssize_t n = send(program_end, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}
void tell(char state) { tell(&state, 1); }

// The guardian's reading of what the program says, a byte at a time.
class Listener {
 public:
  void take(char c) {
    switch (part_) {
      case Part::state:
        if (c == leave_message) part_ = Part::length;
        else state_ = c;
        break;
      case Part::length:
        wanted_ = std::min<std::size_t>(static_cast<unsigned char>(c), most_also);
        also_size_ = 0;
        part_ = wanted_ == 0 ? Part::state : Part::bytes;
        break;
      case Part::bytes:
        also_[also_size_++] = c;
        if (also_size_ == wanted_) part_ = Part::state;
        break;
    }
  }
  bool taken() const { return state_ == taken_state; }
  const char* also() const { return also_; }
  // Only a whole message counts.
  std::size_t also_size() const { return part_ == Part::bytes ? 0 : also_size_; }

 private:
  enum class Part { state, length, bytes };
  Part part_ = Part::state;
  char state_ = released_state;
  char also_[most_also];
  std::size_t wanted_ = 0, also_size_ = 0;
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The terminal given back, as the program gives it back itself, but with the settings before
// the held text, so that the text shows once the terminal is the shell's again.
void give_back(const Watch& w, const Listener& told) {
  write_all(w.screen, told.also(), told.also_size());
  write_all(w.screen, w.leave, w.leave_size);
  termios now{};
  if (w.settings >= 0 && tcgetattr(w.settings, &now) == 0 && same_settings(now, w.raw))
    tcsetattr(w.settings, TCSAFLUSH, &w.saved);
  if (w.held >= 0 && w.terminal_stderr >= 0) held_stderr::write_out(w.held, w.terminal_stderr);
}

// Descriptors from `low` to `high` closed: at once where the system can, else one by one up
// to the process's limit.
void close_between(int low, int high) {
  if (low > high) return;
  if (close_range(static_cast<unsigned>(low), static_cast<unsigned>(high), 0) == 0) return;
  rlimit limit{};
  const int top = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                      ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                      : 1 << 16;
  for (int fd = low; fd <= std::min(high, top); ++fd) close(fd);
}

// Every descriptor but those in `keep` (-1 for none) closed.
void close_all_but(std::array<int, 5> keep) {
  std::sort(keep.begin(), keep.end());
  int from = 0;
  for (const int k : keep) {
    if (k < from) continue;
    close_between(from, k - 1);
    from = k + 1;
  }
  close_between(from, std::numeric_limits<int>::max());
}

[[noreturn]] void guard(int socket, const Watch& w) {
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
    sigaction(sig, &ignore, nullptr);
  close_all_but({socket, w.screen, w.settings, w.held, w.terminal_stderr});
  Listener told;
  for (;;) {
    char buf[64];
    const ssize_t n = read(socket, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) told.take(buf[i]);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // the program is gone, or has stopped the guardian
  }
  if (told.taken()) give_back(w, told);
  _exit(0);
}

}  // namespace

bool start(const Watch& watch) {
  if (program_end >= 0) return true;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (child == 0) {
    // In between: forks the guardian and ends, leaving it to the system to reap.
    const pid_t guardian = fork();
    if (guardian == 0) guard(ends[1], watch);
    _exit(guardian < 0 ? 1 : 0);
  }
  close(ends[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    close(ends[0]);
    return false;
  }
  program_end = ends[0];
  return true;
}

void taken() { tell(taken_state); }
void released() { tell(released_state); }

void leave_also(const char* bytes, std::size_t size) {
  char message[2 + most_also];
  size = std::min(size, most_also);
  message[0] = leave_message;
  message[1] = static_cast<char>(size);
  std::memcpy(message + 2, bytes, size);
  tell(message, size + 2);
}

void stop() {
  if (program_end < 0) return;
  tell(released_state);
  close(program_end);
  program_end = -1;
}

}  // namespace wirekit::surface::guardian
