// The terminal backend's pictures: which protocol the terminal speaks (asked, or forced by
// WIREKIT_TERMINAL_GRAPHICS), and the bytes that show each frame in it, sized to the terminal.
#pragma once

#include <string>

#include "surface/backends/terminal/image_frame.h"
#include "surface/session/settings.h"

namespace wirekit::surface {

// Asks the terminal on `out_fd`, reading its answers from `in_fd` for at most `timeout_ms`;
// what it said so far when the time is up. Keys typed meanwhile are lost.
TerminalAnswers ask_terminal(int in_fd, int out_fd, bool tmux, int timeout_ms);

class TerminalPictures {
 public:
  TerminalPictures(ImageProtocol protocol, bool tmux, int cell_width, int cell_height)
      : protocol_(protocol), tmux_(tmux), cell_width_(cell_width), cell_height_(cell_height) {}

  ImageProtocol protocol() const { return protocol_; }
  // What shows `picture` over a terminal of `cols` x `rows` cells, `xpixels` x `ypixels` in
  // all (0 when the terminal does not say: then the cell size it answered, or 8 x 16), with the
  // picture's aspect kept; empty when the picture is what was shown last.
  std::string show(const Image& picture, int cols, int rows, int xpixels, int ypixels);
  // What removes the picture at the end.
  std::string clear() const;
  // The next show sends the picture even when unchanged (the terminal was cleared).
  void invalidate() { last_.rgb.clear(); }

 private:
  std::string wrapped(std::string sequence) const;

  ImageProtocol protocol_;
  bool tmux_;
  int cell_width_, cell_height_;
  Image last_;
  int id_ = 0;
};

}  // namespace wirekit::surface
