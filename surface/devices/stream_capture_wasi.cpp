// Catching the standard streams in the browser build (Emscripten): every write and read of the C
// library, the C++ streams and write(2)/read(2) ends in the WASI calls fd_write and fd_read,
// which the page's runtime provides. Defining them here puts our versions in between: output
// to descriptors 1 and 2 goes to the console, and reads of descriptor 0 come from it, on the
// program's own thread, so that a read that waits for keys sleeps through Asyncify as getch
// does. What is not caught goes on to the runtime's own calls (the page's output, its files).
#include "surface/devices/stream_capture.h"

#include <unistd.h>
#include <wasi/api.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "surface/devices/program_streams.h"

// The runtime's own calls, under names of ours.
extern "C" __wasi_errno_t wirekit_runtime_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* iovs,
                                                   size_t count, __wasi_size_t* written)
    __attribute__((import_module("wasi_snapshot_preview1"), import_name("fd_write")));
extern "C" __wasi_errno_t wirekit_runtime_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs,
                                                  size_t count, __wasi_size_t* got)
    __attribute__((import_module("wasi_snapshot_preview1"), import_name("fd_read")));

namespace wirekit::surface {
namespace {

bool active = false;
bool copy_out = true, copy_err = true;
StreamConsole* console = nullptr;
// While the console shows or reads: its own writes and reads go to the runtime's streams.
bool inside = false;

bool copied(int stream) { return stream == 1 ? copy_out : copy_err; }

void at_exit() {
  if (!active) return;
  flush_program_streams();
  stop_stream_capture();
}

__wasi_errno_t write_caught(int stream, const __wasi_ciovec_t* iovs, size_t count,
                            __wasi_size_t* written) {
  if (copied(stream)) {
    __wasi_size_t ignored = 0;
    wirekit_runtime_fd_write(static_cast<__wasi_fd_t>(stream), iovs, count, &ignored);
  }
  __wasi_size_t total = 0;
  inside = true;
  for (size_t i = 0; i < count; ++i) {
    if (iovs[i].buf_len == 0) continue;
    console->show(stream, {reinterpret_cast<const char*>(iovs[i].buf), iovs[i].buf_len});
    total += iovs[i].buf_len;
  }
  inside = false;
  *written = total;
  return __WASI_ERRNO_SUCCESS;
}

// One read from the console into the first buffer that has room: a short read, as from a
// terminal, so that a second buffer never waits for another line.
__wasi_errno_t read_caught(const __wasi_iovec_t* iovs, size_t count, __wasi_size_t* got) {
  *got = 0;
  for (size_t i = 0; i < count; ++i) {
    if (iovs[i].buf_len == 0) continue;
    inside = true;
    const std::size_t n =
        console->read_input(reinterpret_cast<char*>(iovs[i].buf), iovs[i].buf_len);
    inside = false;
    *got = static_cast<__wasi_size_t>(n);
    break;
  }
  return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* iovs, size_t count,
                        __wasi_size_t* written) {
  if (active && !inside && (fd == 1 || fd == 2))
    return write_caught(static_cast<int>(fd), iovs, count, written);
  return wirekit_runtime_fd_write(fd, iovs, count, written);
}

__wasi_errno_t fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t count,
                       __wasi_size_t* got) {
  if (active && !inside && fd == 0) return read_caught(iovs, count, got);
  return wirekit_runtime_fd_read(fd, iovs, count, got);
}

}  // namespace

bool start_stream_capture(StreamConsole* target, CaptureOptions options) {
  if (active) return true;
  if (target == nullptr) return false;
  const std::ios_base::Init streams;  // the C++ standard streams exist from here on
  flush_program_streams();
  // Unbuffered, as on the era's console: a prompt shows before the read that follows it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  console = target;
  copy_out = options.copy_output;
  copy_err = options.copy_errors;
  active = true;
  std::atexit(at_exit);
  return true;
}

bool stream_capture_active() { return active; }
// Every write reaches the console as it is made: nothing waits.
bool streams_pending() { return false; }

void drain_streams() {
  if (!active || inside) return;
  flush_program_streams();
}

void stop_stream_capture() { active = false; }

void set_stream_copies(bool output, bool errors) {
  copy_out = output;
  copy_err = errors;
}

// The runtime's streams are reached through the same descriptors.
int real_descriptor(int stream) { return stream; }

bool real_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace wirekit::surface

// Every write of the program passes here: the C library's streams, the C++ streams and write(2);
// and every read: scanf, getchar, std::cin, read(2) of descriptor 0.
extern "C" __wasi_errno_t __wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* iovs, size_t count,
                                          __wasi_size_t* written) {
  return wirekit::surface::fd_write(fd, iovs, count, written);
}

extern "C" __wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t count,
                                         __wasi_size_t* got) {
  return wirekit::surface::fd_read(fd, iovs, count, got);
}
