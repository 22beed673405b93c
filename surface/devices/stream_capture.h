// The program's standard streams caught for the console: what it writes to standard output and
// standard error (printf, std::cout, write(1, ...), the output of a child process) goes to the
// console, and what it reads from standard input comes from the console, instead of the
// process's own descriptors.
//
// Standard output is unbuffered, as it was on the era's console. Writes through the C library
// and the C++ streams reach the console at once, on the writing thread, in order with
// everything else the program does; writes straight to descriptors 1 and 2 go through pipes
// that a thread of ours empties, and reach the console at its next call. Copies of the real
// descriptors are kept, and what is written can be copied there too.
#pragma once

#include <cstddef>
#include <string_view>

namespace wirekit::surface {

// The console's side, called on the program's thread.
class StreamConsole {
 public:
  virtual ~StreamConsole() = default;
  // Bytes the program wrote to `stream` (1 standard output, 2 standard error).
  virtual void show(int stream, std::string_view bytes) = 0;
  // Up to `size` bytes of standard input into `buf`; 0 at the end of input.
  virtual std::size_t read_input(char* buf, std::size_t size) = 0;
};

struct CaptureOptions {
  bool copy_output = true;  // copy standard output to the real one as well
  bool copy_errors = true;  // and standard error
  bool input = true;        // read standard input through the console
};

// Starts catching the streams for `console` (which must outlive the process); false where
// that cannot be done here, leaving the streams as they were.
bool start_stream_capture(StreamConsole* console, CaptureOptions options);
bool stream_capture_active();
// Whether bytes written to the descriptors wait to be shown.
bool streams_pending();
// Shows what the descriptors hold now, after flushing the C and C++ streams.
void drain_streams();
// Gives the program its real streams back: what is still held is shown, and from then on
// every write goes straight to the real descriptors (and reads to the real input).
void stop_stream_capture();
// Whether standard output and standard error are copied to the real ones.
void set_stream_copies(bool output, bool errors);

// The descriptor where the real standard output (1) or standard error (2) now is: itself
// while nothing is caught, else the copy kept.
int real_descriptor(int stream);
// Whether the real standard input is a pipe or a file rather than a terminal.
bool real_input_is_terminal();

}  // namespace wirekit::surface
