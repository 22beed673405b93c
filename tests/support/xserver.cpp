// Xvfb started and stopped for one test, and the X requests the window tests make.
#include "tests/support/xserver.h"

#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "tests/support/run.h"

namespace wirekit::test {
namespace {

// A window may go away between finding it and asking about it (the program ends, or SDL makes
// its window again); the request then just fails instead of Xlib ending the test.
int ignore_x_error(::Display*, XErrorEvent*) { return 0; }

}  // namespace

Xvfb::Xvfb() {
  XSetErrorHandler(ignore_x_error);
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    stop();
    return;
  }
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) stop();
}

Xvfb::~Xvfb() { stop(); }

void Xvfb::stop() {
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

namespace {

std::optional<::Window> find_window(::Display* d, ::Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = title == name;
    XFree(name);
    if (match) return w;
  }
  ::Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return std::nullopt;
  std::optional<::Window> found;
  for (unsigned i = 0; i < n && !found; ++i) found = find_window(d, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

std::optional<::Window> wait_for_window(::Display* d, const std::string& title, double seconds) {
  std::optional<::Window> found;
  return wait_until(seconds, [&] {
    found = find_window(d, DefaultRootWindow(d), title);
    XWindowAttributes a;
    return found && XGetWindowAttributes(d, *found, &a) && a.map_state == IsViewable;
  }) ? found : std::nullopt;
}

void ask_to_close(::Display* d, ::Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

void send_key(::Display* d, ::Window w, unsigned long keysym, bool press) {
  XEvent e{};
  e.xkey.type = press ? KeyPress : KeyRelease;
  e.xkey.display = d;
  e.xkey.window = w;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.time = CurrentTime;
  e.xkey.same_screen = True;
  e.xkey.keycode = XKeysymToKeycode(d, static_cast<KeySym>(keysym));
  XSendEvent(d, w, True, press ? KeyPressMask : KeyReleaseMask, &e);
  XFlush(d);
}

void send_button(::Display* d, ::Window w, unsigned button, bool press, int x, int y) {
  XEvent e{};
  e.xbutton.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.display = d;
  e.xbutton.window = w;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.button = button;
  e.xbutton.same_screen = True;
  e.xbutton.state = press ? 0 : Button1Mask << (button - 1);
  XSendEvent(d, w, True, press ? ButtonPressMask : ButtonReleaseMask, &e);
  XFlush(d);
}

long cpu_ticks(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  const std::string s = read_text(path);
  const auto close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

void XvfbTest::SetUp() {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "Xvfb is missing";
    GTEST_SKIP() << "Xvfb is not installed";
  }
  ASSERT_NE(x_.display(), nullptr) << "Xvfb did not start";
}

}  // namespace wirekit::test
