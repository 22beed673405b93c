// Reading keys from a file descriptor; standard input as a keyboard, in raw mode on a terminal
// only for the length of one read.
#include "surface/devices/key_reader.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

using Clock = std::chrono::steady_clock;

}  // namespace

KeyReader::Result KeyReader::read(KeyQueue& keys, int timeout_ms) {
  // While a key waits, input stays where it is, so that a program that polls kbhit without
  // taking keys never makes the queue grow; only the wait is kept (never without a limit).
  if (keys.waiting()) {
    if (timeout_ms > 0 && poll(nullptr, 0, timeout_ms) < 0 && errno == EINTR)
      return Result::interrupted;
    return Result::read;
  }
  int wait = timeout_ms;
  if (decoder_.pending()) {
    // The rest of a sequence gets its time, whatever the caller's timeout.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::now() - pending_since_).count();
    const int left = std::max(0, KeyDecoder::sequence_wait_ms - static_cast<int>(waited));
    wait = timeout_ms < 0 ? left : std::min(timeout_ms, left);
  }
  pollfd fd{fd_, POLLIN, 0};
  const int ready = poll(&fd, 1, wait);
  if (ready < 0 && errno == EINTR) return Result::interrupted;
  if (ready < 0 || (fd.revents & POLLNVAL) != 0) {
    decoder_.flush(keys);
    keys.end();
    return Result::ended;
  }
  if (ready == 0) {
    if (decoder_.pending() && Clock::now() - pending_since_ >=
                                  std::chrono::milliseconds(KeyDecoder::sequence_wait_ms))
      decoder_.flush(keys);
    return Result::read;
  }
  unsigned char buf[256];
  const ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Result::interrupted;
  if (n <= 0) {
    decoder_.flush(keys);
    keys.end();
    return Result::ended;
  }
  const bool was_pending = decoder_.pending();
  decoder_.feed({buf, static_cast<std::size_t>(n)}, keys);
  if (decoder_.pending() && !was_pending) pending_since_ = Clock::now();
  return Result::read;
}

void read_console(KeyReader& reader, KeyQueue& keys, int timeout_ms) {
  RawInput raw;
  reader.read(keys, timeout_ms);
}

}  // namespace wirekit::surface
