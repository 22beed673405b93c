// Keys from a file descriptor (standard input, or the terminal the terminal backend draws in):
// the wait, the read and the decoding, shared by the headless and terminal backends.
#pragma once

#include <chrono>

#include "surface/devices/key_decoder.h"
#include "surface/devices/keys.h"

namespace wirekit::surface {

class KeyReader {
 public:
  enum class Result { read, interrupted, ended };

  explicit KeyReader(int fd) : fd_(fd) {}
  // Reads what `fd` holds into `keys`, waiting up to timeout_ms (-1: no limit) when nothing is
  // there. A lone Esc counts once the rest of a sequence has had time to come. At the end of
  // input (or with nothing to read from) the queue is ended. While a key waits in `keys`
  // nothing is read: the call only waits up to timeout_ms.
  Result read(KeyQueue& keys, int timeout_ms);

 private:
  int fd_;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point pending_since_{};
};

// Standard input as the keyboard, read by `reader` (of descriptor 0), for the headless backend
// and for programs without a backend: a terminal is read key by key without echo.
void read_console(KeyReader& reader, KeyQueue& keys, int timeout_ms);

}  // namespace wirekit::surface
