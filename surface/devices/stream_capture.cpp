// Catching the standard streams: the C library's and the C++ library's streams are rebuilt on
// functions of ours (glibc's fopencookie, libstdc++'s stdio_sync_filebuf), descriptors 1 and 2
// become pipes that a thread empties, and the real descriptors are kept for the copies and for
// the end. Where that library pair is not there, nothing is caught.
#include "surface/devices/stream_capture.h"

#if defined(__GLIBC__) && defined(__GLIBCXX__) && !defined(__EMSCRIPTEN__)
#define WIREKIT_STREAM_CAPTURE 1
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <ext/stdio_sync_filebuf.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "surface/devices/program_streams.h"

namespace wirekit::surface {

#if WIREKIT_STREAM_CAPTURE
namespace {

// What the descriptors held and the console has not shown yet is kept up to this much; past it
// the oldest goes (it has reached the real streams already when they are copied).
constexpr std::size_t pending_limit = std::size_t{4} << 20;
constexpr int pipe_bytes = 1 << 20;  // asked of the kernel, so that children rarely wait

struct Chunk {
  int stream;
  std::string bytes;
};

// Plain values, so that the signal handlers may read them.
volatile sig_atomic_t active = 0;
int real_fd[3] = {0, 1, 2};
int pipe_fd[3] = {-1, -1, -1};  // the read ends, for streams 1 and 2
std::atomic<bool> copy_out{true}, copy_err{true};
std::atomic<bool> pending_flag{false};
// Set while the reader holds bytes it has taken from a pipe and not yet copied out, so that a
// dying program waits for them before it empties the pipes itself.
std::atomic<int> copying{0};
static_assert(std::atomic<int>::is_always_lock_free);
StreamConsole* console = nullptr;

std::mutex& lock() {
  static std::mutex* m = new std::mutex;  // never destroyed: the reader and exit use it
  return *m;
}
std::deque<Chunk>& pending() {
  static auto* p = new std::deque<Chunk>;
  return *p;
}
std::size_t pending_size = 0;

// On the thread that is showing or reading: its own writes go straight to the real streams.
thread_local bool inside = false;

bool copied(int stream) { return !active || (stream == 1 ? copy_out : copy_err).load(); }

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void keep(int stream, const char* data, std::size_t size) {
  auto& p = pending();
  if (!p.empty() && p.back().stream == stream) p.back().bytes.append(data, size);
  else p.push_back({stream, std::string(data, size)});
  pending_size += size;
  while (pending_size > pending_limit && !p.empty()) {
    pending_size -= p.front().bytes.size();
    p.pop_front();
  }
  pending_flag = true;
}

// With the lock held: what the pipes hold now, copied out and kept for the console. Returns
// false once a pipe has no writer left.
bool read_pipes() {
  bool open = true;
  char buf[65536];
  for (int stream = 1; stream <= 2; ++stream) {
    if (pipe_fd[stream] < 0) continue;
    for (;;) {
      copying = 1;
      const ssize_t n = ::read(pipe_fd[stream], buf, sizeof buf);
      if (n <= 0) copying = 0;
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) open = false;
      if (n <= 0) break;
      const auto size = static_cast<std::size_t>(n);
      if (copied(stream)) write_all(real_fd[stream], buf, size);
      copying = 0;
      if (active) keep(stream, buf, size);
    }
  }
  return open;
}

void reader() {
  pollfd fds[2] = {{pipe_fd[1], POLLIN, 0}, {pipe_fd[2], POLLIN, 0}};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const std::lock_guard<std::mutex> hold(lock());
    read_pipes();
    // A pipe whose writers are all gone (the streams were given back) is left alone.
    for (pollfd& f : fds)
      if (f.fd >= 0 && (f.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
          (f.revents & POLLIN) == 0)
        f.fd = -1;
  }
}

// Of a long run of text only its last lines can stay on a screen of at most 50 rows: the
// rest would scroll away, and drawing it costs a scroll a line. Whatever comes before the
// start of the last `kept_lines` lines is dropped; a line starts at column 0 in every mode, so
// the screen and the cursor end as they would have.
constexpr std::size_t trim_above = 64 << 10;
constexpr std::size_t kept_lines = 64;

void keep_last_lines(std::deque<Chunk>& chunks, std::size_t size) {
  if (size <= trim_above) return;
  std::size_t lines = 0;
  for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
    for (std::size_t i = c->bytes.size(); i-- > 0;) {
      if (c->bytes[i] != '\n' || ++lines <= kept_lines) continue;
      c->bytes.erase(0, i + 1);
      chunks.erase(chunks.begin(), c.base() - 1);
      return;
    }
  }
}

// Shows, in order, everything the descriptors have held until now.
void show_pending() {
  std::deque<Chunk> chunks;
  {
    const std::lock_guard<std::mutex> hold(lock());
    read_pipes();
    chunks.swap(pending());
    keep_last_lines(chunks, pending_size);
    pending_size = 0;
    pending_flag = false;
  }
  if (!active || console == nullptr) return;
  const bool was_inside = inside;
  inside = true;
  for (const Chunk& c : chunks) console->show(c.stream, c.bytes);
  inside = was_inside;
}

ssize_t write_stream(void* cookie, const char* data, std::size_t size) {
  const int stream = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
  if (inside || !active) {
    write_all(real_fd[stream], data, size);
    return static_cast<ssize_t>(size);
  }
  show_pending();  // what went to the descriptors before this
  if (copied(stream)) write_all(real_fd[stream], data, size);
  inside = true;
  console->show(stream, {data, size});
  inside = false;
  return static_cast<ssize_t>(size);
}

ssize_t read_stream(void*, char* buf, std::size_t size) {
  if (inside || !active) {
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buf, size);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }
  show_pending();
  inside = true;
  const std::size_t n = console->read_input(buf, size);
  inside = false;
  return static_cast<ssize_t>(n);
}

std::FILE* open_stream(int stream, const char* mode) {
  cookie_io_functions_t io{};
  if (stream == 0) io.read = read_stream;
  else io.write = write_stream;
  std::FILE* f = fopencookie(reinterpret_cast<void*>(std::intptr_t{stream}), mode, io);
  if (f == nullptr) return nullptr;
  // fileno() names the descriptor, as for the streams it stands for (so that a program that
  // asks, or libstdc++ once sync_with_stdio(false) is called, finds it).
  f->_fileno = stream;
  if (stream != 0) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

void at_exit() {
  if (!active) return;
  flush_program_streams();
  stop_stream_capture();
}

// A program that dies of a signal (abort, a fault) leaves what the pipes hold on the real
// streams. Only read(2), write(2), nanosleep(2), sigaction(2), raise(3) and a lock-free atomic
// here.
constexpr int fatal_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous[sizeof fatal_signals / sizeof fatal_signals[0]];

void on_fatal_signal(int sig) {
  // What the reader has in hand reaches the real streams first (a bounded wait: a reader
  // stopped for good must not hold the end).
  for (int i = 0; i < 200 && copying.load() != 0; ++i) {
    const timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  char buf[4096];
  for (int stream = 1; stream <= 2; ++stream) {
    if (pipe_fd[stream] < 0 || (stream == 1 && !copy_out && active)) continue;
    for (ssize_t n; (n = ::read(pipe_fd[stream], buf, sizeof buf)) > 0;)
      write_all(real_fd[stream], buf, static_cast<std::size_t>(n));
  }
  for (std::size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i)
    if (fatal_signals[i] == sig) sigaction(sig, &previous[i], nullptr);
  // A fault happens again on return and meets the handler that was there before; abort's
  // signal is sent again for it.
  if (sig == SIGABRT) raise(sig);
}

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i)
    sigaction(fatal_signals[i], &sa, &previous[i]);
}

// Descriptor `stream` becomes the write end of a pipe of ours; its real one is kept.
bool redirect(int stream) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  const int saved = fcntl(stream, F_DUPFD_CLOEXEC, 3);
  if (saved < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  fcntl(ends[1], F_SETPIPE_SZ, pipe_bytes);  // a smaller pipe still works
  if (dup2(ends[1], stream) < 0) {
    close(ends[0]);
    close(ends[1]);
    close(saved);
    return false;
  }
  close(ends[1]);
  real_fd[stream] = saved;
  pipe_fd[stream] = ends[0];
  return true;
}

// The reader thread takes no signal: those sent to the process reach the program's own
// threads, as if the reader were not there (a program waiting in sigsuspend is woken).
void start_reader() {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread(reader).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

bool start_stream_capture(StreamConsole* target, CaptureOptions options) {
  if (active) return true;
  if (target == nullptr) return false;
  const std::ios_base::Init streams;  // the C++ standard streams exist from here on
  flush_program_streams();
  if (!redirect(1)) return false;
  if (!redirect(2)) {
    dup2(real_fd[1], 1);
    return false;
  }
  console = target;
  copy_out = options.copy_output;
  copy_err = options.copy_errors;
  std::FILE* out = open_stream(1, "w");
  std::FILE* err = open_stream(2, "w");
  std::FILE* in = options.input ? open_stream(0, "r") : nullptr;
  if (out != nullptr) stdout = out;
  if (err != nullptr) stderr = err;
  if (in != nullptr) stdin = in;
  // The C++ streams write through the C ones, as they do in sync with stdio.
  using Buffer = __gnu_cxx::stdio_sync_filebuf<char>;
  static Buffer out_buf(stdout), err_buf(stderr), in_buf(stdin);
  std::cout.rdbuf(&out_buf);
  std::cerr.rdbuf(&err_buf);
  std::clog.rdbuf(&err_buf);
  if (in != nullptr) std::cin.rdbuf(&in_buf);
  active = 1;
  install_signal_handlers();
  std::atexit(at_exit);
  start_reader();
  return true;
}

bool stream_capture_active() { return active != 0; }
bool streams_pending() { return pending_flag.load(std::memory_order_relaxed); }

void drain_streams() {
  if (!active || inside) return;
  flush_program_streams();
  show_pending();
}

void stop_stream_capture() {
  if (!active) return;
  show_pending();
  const std::lock_guard<std::mutex> hold(lock());
  active = 0;
  read_pipes();  // the last of it straight to the real streams
  pending().clear();
  pending_size = 0;
  // The pipes' write ends close with these; a child still holding one keeps it open, and what
  // it writes later is copied out by the reader.
  dup2(real_fd[1], 1);
  dup2(real_fd[2], 2);
}

void set_stream_copies(bool output, bool errors) {
  copy_out = output;
  copy_err = errors;
}

int real_descriptor(int stream) {
  if (stream != 1 && stream != 2) return stream;
  return active ? real_fd[stream] : stream;
}

bool real_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

#else  // no capture with this C library

bool start_stream_capture(StreamConsole*, CaptureOptions) { return false; }
bool stream_capture_active() { return false; }
bool streams_pending() { return false; }
void drain_streams() {}
void stop_stream_capture() {}
void set_stream_copies(bool, bool) {}
int real_descriptor(int stream) { return stream; }
bool real_input_is_terminal() { return true; }

#endif

}  // namespace wirekit::surface
