// The terminal's pictures: the query and its answers, and each frame sized and sent.
#include "surface/backends/terminal/terminal_pictures.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace wirekit::surface {

TerminalAnswers ask_terminal(int in_fd, int out_fd, bool tmux, int timeout_ms) {
  // Inside tmux the kitty query and the cell size go through to the terminal outside; the
  // device attributes are tmux's own, which name sixel when tmux can pass it on.
  const std::string_view query = image_query();
  const std::size_t da = query.rfind("\x1b[c");
  std::string sent = tmux ? for_tmux(query.substr(0, da)) + std::string(query.substr(da))
                          : std::string(query);
  for (std::size_t at = 0; at < sent.size();) {
    const ssize_t n = write(out_fd, sent.data() + at, sent.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    at += static_cast<std::size_t>(n);
  }
  std::string answers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const TerminalAnswers a = read_answers(answers);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (a.complete || left.count() <= 0) return a;
    pollfd p{in_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(in_fd, buf, sizeof buf);
    if (n <= 0) return read_answers(answers);
    answers.append(buf, static_cast<std::size_t>(n));
  }
}

std::string TerminalPictures::wrapped(std::string sequence) const {
  return tmux_ ? for_tmux(sequence) : sequence;
}

std::string TerminalPictures::show(const Image& picture, int cols, int rows, int xpixels,
                                   int ypixels) {
  if (protocol_ == ImageProtocol::none || picture.rgb == last_.rgb) return {};
  last_ = picture;
  const int cw = cell_width_ > 0 ? cell_width_ : (xpixels > 0 ? xpixels / std::max(cols, 1) : 8);
  const int ch =
      cell_height_ > 0 ? cell_height_ : (ypixels > 0 ? ypixels / std::max(rows, 1) : 16);
  const int width = xpixels > 0 ? xpixels : cols * cw;
  const int height = ypixels > 0 ? ypixels : rows * ch;
  // The picture's size on the terminal, aspect kept, in whole cells for kitty.
  const double s = std::min(double(width) / std::max(picture.width, 1),
                            double(height) / std::max(picture.height, 1));
  // A sixel image moves the cursor below it: a row is left free, so the screen never scrolls.
  if (protocol_ == ImageProtocol::sixel)
    return "\x1b[H" + wrapped(sixel_picture(picture, width, std::max(height - ch, 1)));
  const int c = std::clamp(static_cast<int>(picture.width * s / cw), 1, std::max(cols, 1));
  const int r = std::clamp(static_cast<int>(picture.height * s / ch), 1, std::max(rows, 1));
  const int previous = id_;
  id_ = id_ == 1 ? 2 : 1;  // two ids in turn: the new picture is up before the old goes
  const std::string frame = kitty_picture(picture, c, r, id_, previous);
  // Each graphics command wrapped on its own, after the cursor goes home.
  std::string out = "\x1b[H";
  for (std::size_t at = frame.find("\x1b_G"); at != std::string::npos;
       at = frame.find("\x1b_G", at + 1)) {
    const std::size_t end = frame.find("\x1b\\", at) + 2;
    out += wrapped(frame.substr(at, end - at));
  }
  return out;
}

std::string TerminalPictures::clear() const {
  if (protocol_ != ImageProtocol::kitty) return {};
  return wrapped(kitty_clear());
}

}  // namespace wirekit::surface
