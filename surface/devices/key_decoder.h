// One decoder of the bytes a keyboard sends through a terminal or a pipe, for the terminal
// backend and for standard input alike: escape sequences of arrows, navigation and function keys
// become 0 and the console scan code, CR and LF become Enter, DEL becomes Backspace. Each key is
// pressed and released on the keyboard port at once, as a terminal reports no releases.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace wirekit::surface {

class KeyQueue;

class KeyDecoder {
 public:
  // How long the rest of an escape sequence may take to arrive before a lone Esc is Esc.
  static constexpr int sequence_wait_ms = 50;

  // Decodes `bytes` after any kept from before, pushing every whole key; an escape sequence cut
  // off by the end of `bytes` is kept for the next call.
  void feed(std::span<const unsigned char> bytes, KeyQueue& keys);
  // Whether the start of an escape sequence waits for the rest.
  bool pending() const { return !held_.empty(); }
  // Nothing more came: what waits is taken as typed (a lone Esc is Esc).
  void flush(KeyQueue& keys);

 private:
  void plain(KeyQueue& keys, unsigned char b);

  std::string held_;  // the start of an unfinished escape sequence
  bool after_nul_ = false;  // the byte before was a NUL: this one is a scan code
};

}  // namespace wirekit::surface
