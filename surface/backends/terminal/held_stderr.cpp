// The held standard error: an unnamed temporary file that lasts as long as the process, and a
// duplicate of the terminal's standard error to give it back to.
#include "surface/backends/terminal/held_stderr.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "surface/devices/stream_capture.h"
#include "surface/backends/terminal/write_all.h"

namespace wirekit::surface::held_stderr {
namespace {

int held_file = -1;
int real_stderr = -1;
volatile sig_atomic_t holding = 0;

// Standard error as the terminal has it: while the console catches the program's streams,
// descriptor 2 is its pipe and the terminal's is the copy it keeps.
int err_fd() { return real_descriptor(STDERR_FILENO); }

}  // namespace

void prepare() {
  if (held_file >= 0 || !isatty(err_fd())) return;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  real_stderr = dup(err_fd());
  if (real_stderr < 0) {
    std::fclose(file);
    return;
  }
  held_file = fileno(file);
}

void hold() {
  if (held_file < 0 || holding) return;
  if (dup2(held_file, err_fd()) >= 0) holding = 1;
}

void write_out(int file, int terminal) {
  if (lseek(file, 0, SEEK_SET) != 0) return;
  char buf[1024];
  for (ssize_t n; (n = read(file, buf, sizeof buf)) > 0;)
    write_all(terminal, buf, static_cast<std::size_t>(n));
}

void release() {
  if (!holding) return;
  holding = 0;
  dup2(real_stderr, err_fd());
  write_out(held_file, err_fd());
  if (ftruncate(held_file, 0) != 0) return;
  lseek(held_file, 0, SEEK_SET);
}

int file() { return held_file; }
int terminal() { return real_stderr; }

}  // namespace wirekit::surface::held_stderr
