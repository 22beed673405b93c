// The terminal backend's pictures in a real terminal: xterm as a VT340 under Xvfb answers that
// it speaks sixel, and the window then shows the program's screen pixel for pixel (at a whole
// factor of one), where half blocks would show 80 x 60 cells.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "surface/snapshot/snapshot.h"
#include "tests/support/run.h"
#include "tests/support/xserver.h"

namespace {

using wirekit::surface::Image;

// The window's pixels as 8-bit RGB.
std::optional<Image> grab(::Display* d, ::Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return std::nullopt;
  XImage* x = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                        static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (x == nullptr) return std::nullopt;
  Image image{a.width, a.height, {}};
  for (int y = 0; y < a.height; ++y)
    for (int px = 0; px < a.width; ++px) {
      const unsigned long p = XGetPixel(x, px, y);
      image.rgb.insert(image.rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                                         std::uint8_t(p)});
    }
  XDestroyImage(x);
  return image;
}

const std::uint8_t* at(const Image& image, int x, int y) {
  return &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
}

bool white(const Image& image, int x, int y) {
  const std::uint8_t* p = at(image, x, y);
  return p[0] > 240 && p[1] > 240 && p[2] > 240;
}

// Where the program's 640 x 480 picture starts in the window: the top left corner of its white
// frame, a whole row and column of white.
std::optional<std::pair<int, int>> find_picture(const Image& shot) {
  for (int y = 0; y + 480 <= shot.height; ++y)
    for (int x = 0; x + 640 <= shot.width; ++x) {
      if (!white(shot, x, y) || !white(shot, x + 639, y) || !white(shot, x, y + 479) ||
          !white(shot, x + 639, y + 479) || !white(shot, x + 320, y))
        continue;
      return std::pair{x, y};
    }
  return std::nullopt;
}

// The program's path on PATH, or empty.
std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = dirs.substr(at, end - at) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

class TerminalPictures : public wirekit::test::XvfbTest {};

TEST_F(TerminalPictures, XtermAsAVt340ShowsTheScreenInSixel) {
  const std::string xterm = find_on_path("xterm");
  if (xterm.empty()) {
    if (std::getenv("CI") != nullptr) FAIL() << "xterm is not installed";
    GTEST_SKIP() << "xterm is not installed";
  }
  const auto dir = wirekit::test::fresh_dir("terminal_pictures");
  const std::string snapshots = (dir / "snaps").string();
  // The probe draws a white frame around the screen and a red dot, then waits three seconds.
  std::thread term([&] {
    wirekit::test::run(xterm, {{"DISPLAY", x_.name()}},
                       "", std::vector<std::string>{
                           "-ti", "vt340", "-rv", "-geometry", "120x42", "-T", "wkpictures", "-e", "env",
                           "WIREKIT_SURFACE=terminal", "WIREKIT_KEYS=0", "WIREKIT_SNAPSHOT=" + snapshots,
                           PROBE_PATH, "delay"});
  });
  const auto window = wirekit::test::wait_for_window(x_.display(), "wkpictures", 20);
  std::optional<std::pair<int, int>> found;
  Image shot;
  wirekit::test::wait_until(10, [&] {
    if (!window) return true;
    const auto g = grab(x_.display(), *window);
    if (!g) return false;
    shot = *g;
    found = find_picture(shot);
    return found.has_value();
  }, 200);
  term.join();
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(found.has_value()) << "no 640 x 480 picture in the terminal's window";
  Image snapshot;
  std::string error;
  ASSERT_TRUE(wirekit::surface::read_png(dir / "snaps" / "frame-0001.png", &snapshot, &error))
      << error;
  // Sixel gives colours in percent: each channel within its rounding.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* s = at(shot, found->first + x, found->second + y);
      const std::uint8_t* w = at(snapshot, x, y);
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(s[c], w[c], 3) << "first differing pixel (" << x << ", " << y << ")";
    }
}

}  // namespace
