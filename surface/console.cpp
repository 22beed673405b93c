// Standard input as a keyboard: poll(2) for the wait, raw mode on a terminal only for the read.
#include "surface/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "surface/keys.h"

namespace wirekit::surface {
namespace {

// Non-canonical, no echo, for the life of one read; restores what it found.
class RawInput {
 public:
  RawInput() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~RawInput() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

void read_console(KeyQueue& keys, int timeout_ms) {
  RawInput raw;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&fd, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0 || (fd.revents & POLLNVAL) != 0) {
    keys.end();
    return;
  }
  if (ready == 0) return;
  unsigned char buf[64];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) {
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) keys.end();
    return;
  }
  for (ssize_t i = 0; i < n; ++i) keys.push(buf[i] == '\n' ? keycode::enter : buf[i]);
}

}  // namespace wirekit::surface
