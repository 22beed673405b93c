// An X server of a test's own (Xvfb) and what tests do with the windows in it: find one by
// title, ask it to close, press the mouse in it; and a process's CPU time, read from /proc.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <X11/Xlib.h>

namespace wirekit::test {

// Xvfb picks a free display number itself and reports it on a pipe (-displayfd), so tests
// running side by side never share or race for a number.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ::Display* display() const { return display_; }
  const std::string& name() const { return name_; }

 private:
  void stop();
  int pid_ = -1;
  std::string name_;
  ::Display* display_ = nullptr;
};

// SDL's system libraries (D-Bus, the GL stack) keep allocations to the end of the process, which
// the leak checker would report against a windowed program; our own code's leaks are checked by
// the headless tests.
constexpr const char* no_leak_check = "detect_leaks=0";

// A test with an X server of its own: skipped where Xvfb is not installed, failed in CI.
class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  Xvfb x_;
};

// The viewable window titled `title`, waiting up to `seconds` for it.
std::optional<::Window> wait_for_window(::Display* d, const std::string& title, double seconds);
// As a window manager does when the close button is clicked.
void ask_to_close(::Display* d, ::Window w);
// A key going down or up in the window, as the X server reports one (its keysym, such as XK_a).
void send_key(::Display* d, ::Window w, unsigned long keysym, bool press);
// A button press or release of X button `button` at (x, y) of the window.
void send_button(::Display* d, ::Window w, unsigned button, bool press, int x, int y);
// Ticks of CPU (user and system) the process has used, -1 when it cannot be read.
long cpu_ticks(int pid);

}  // namespace wirekit::test
