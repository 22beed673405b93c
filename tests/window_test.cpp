// The window backend in a real X server (Xvfb): clipdemo's dots in their colours at the
// window's scale at any speed, seen from outside the program; closing the window; no busy
// waiting; the program's own pointer moves; presents counted by the server as motion comes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "surface/graphics.h"
#include "surface/model/screen.h"
#include "tests/support/run.h"
#include "tests/support/xserver.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace {

using Clock = std::chrono::steady_clock;
using wirekit::surface::Rgb8;

using wirekit::test::ask_to_close;
using wirekit::test::cpu_ticks;
using wirekit::test::wait_for_window;

// A screenshot of the window, read back as the 640x480 screen it shows: each screen pixel is
// the colour of its scale x scale block, and `uniform` says whether every block was one colour.
struct Shot {
  int scale = 0;
  bool uniform = true;
  std::vector<Rgb8> px;  // 640 x 480
  Rgb8 at(int x, int y) const { return px[std::size_t(y) * 640 + std::size_t(x)]; }
};

Shot screenshot(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return {};
  Shot shot;
  shot.scale = std::min(a.width / 640, a.height / 480);
  if (shot.scale < 1) return shot;
  XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (im == nullptr) return shot;
  const int ox = (a.width - 640 * shot.scale) / 2, oy = (a.height - 480 * shot.scale) / 2;
  auto rgb = [im](int x, int y) {
    const unsigned long p = XGetPixel(im, x, y);
    return Rgb8{std::uint8_t((p >> 16) & 255), std::uint8_t((p >> 8) & 255), std::uint8_t(p & 255)};
  };
  shot.px.resize(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb8 c = rgb(ox + x * shot.scale, oy + y * shot.scale);
      shot.px[std::size_t(y) * 640 + std::size_t(x)] = c;
      for (int k = 1; k < shot.scale * shot.scale; ++k)
        shot.uniform = shot.uniform && rgb(ox + x * shot.scale + k % shot.scale,
                                           oy + y * shot.scale + k / shot.scale) == c;
    }
  }
  XDestroyImage(im);
  return shot;
}

constexpr Rgb8 black{0, 0, 0}, green{0, 170, 0}, red{170, 0, 0}, yellow{255, 255, 85},
    magenta{170, 0, 170}, cyan{0, 170, 170};
// A dot with the segment drawn over it by exclusive-or: colour index dot ^ 2.
constexpr Rgb8 red_x{170, 85, 0}, yellow_x{255, 85, 85}, magenta_x{170, 170, 170},
    cyan_x{0, 0, 170};

// What each outline pixel may show at any moment of a cycle; off the outline only black and
// the flashing segment are allowed.
bool allowed(int x, int y, Rgb8 c) {
  if (c == black || c == green) return true;
  auto is = [c](Rgb8 a, Rgb8 b) { return c == a || c == b; };
  const bool corner = (x == 100 || x == 400) && (y == 100 || y == 400);
  if (corner) return is(red, red_x) || is(yellow, yellow_x) || is(magenta, magenta_x) || is(cyan, cyan_x);
  if (x == 100 && y > 100 && y < 400) return is(red, red_x);
  if (y == 400 && x > 100 && x < 400) return is(yellow, yellow_x);
  if (x == 400 && y > 100 && y < 400) return is(magenta, magenta_x);
  if (y == 100 && x > 100 && x < 400) return is(cyan, cyan_x);
  return false;
}

bool left_edge_done(const Shot& s) {
  for (int y = 101; y < 400; ++y)
    if (!(s.at(100, y) == red || s.at(100, y) == red_x)) return false;
  return true;
}

using wirekit::test::no_leak_check;
using WindowBackend = wirekit::test::XvfbTest;

// At an emulated speed and at full speed alike, what is drawn is seen.
class WindowAtSpeed : public WindowBackend, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowAtSpeed, ClipdemoShowsItsDotsAtTheWindowScaleAndClosingEndsIt) {
  wirekit::test::Child child(CLIPDEMO_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", ""},
                                             {"WIREKIT_SPEED", GetParam()}, {"WIREKIT_KEYS", ""},
                                             {"ASAN_OPTIONS", no_leak_check}});
  const auto w = wait_for_window(x_.display(), "clipdemo", 20);
  ASSERT_TRUE(w) << "no clipdemo window";
  bool done = false;
  int shots = 0;
  for (auto until = Clock::now() + std::chrono::seconds(30); !done && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const Shot s = screenshot(x_.display(), *w);
    ASSERT_EQ(s.scale, 2);  // 1600x1200 holds two whole screens across and down
    ASSERT_TRUE(s.uniform);
    ++shots;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_TRUE(allowed(x, y, s.at(x, y))) << "pixel (" << x << ", " << y << ") shows "
                                               << int(s.at(x, y).r) << "," << int(s.at(x, y).g)
                                               << "," << int(s.at(x, y).b);
    done = left_edge_done(s);
  }
  EXPECT_TRUE(done) << "the left edge never showed whole, in " << shots << " screenshots";

  ask_to_close(x_.display(), *w);
  const auto r = child.finish();
  EXPECT_EQ(r.status, 0);
  // A program that sounds nothing opens no sound device, so a machine without one has nothing
  // to complain of on standard error.
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, WindowAtSpeed, ::testing::Values("100000", "max"));

TEST_F(WindowBackend, PalrampWaitingForAKeyUsesAlmostNoCpuAndAKeyEndsIt) {
  wirekit::test::Child child(PALRAMP_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                                            {"WIREKIT_SPEED", "max"}, {"WIREKIT_KEYS", ""},
                                            {"ASAN_OPTIONS", no_leak_check}});
  const auto w = wait_for_window(x_.display(), "palramp", 20);
  ASSERT_TRUE(w);
  // The ramp is drawn at full speed; give a loaded machine time to show it.
  Shot s;
  wirekit::test::wait_until(20, [&] {
    s = screenshot(x_.display(), *w);
    return s.scale > 0 && s.at(600, 460) == (Rgb8{0, 32, 0});
  }, 100);
  ASSERT_EQ(s.scale, 2);
  EXPECT_EQ(s.at(10, 10), (Rgb8{4, 0, 0}));
  EXPECT_EQ(s.at(600, 460), (Rgb8{0, 32, 0}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settled into its wait
  const long before = cpu_ticks(child.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long used = cpu_ticks(child.pid()) - before;
  EXPECT_LE(used, sysconf(_SC_CLK_TCK) / 10) << "ticks of CPU in one second of waiting";

  ask_to_close(x_.display(), *w);  // counts as Esc: palramp ends at once
  EXPECT_EQ(child.finish().status, 0);
}

// A keyboard handler on vector 9 sees the window's keys go down and come up when they do,
// not at once as from a terminal: a held key gives its make code, then its break code later.
TEST_F(WindowBackend, AKeyboardHandlerSeesTheWindowsPressesAndReleases) {
  wirekit::test::Child child(KEYBOARD_PROBE_C_PATH,
                             {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                              {"WIREKIT_KEYS", ""}, {"ASAN_OPTIONS", no_leak_check}},
                             "handler");
  // The script is unset in the child: it reads the window's keyboard.
  const auto w = wait_for_window(x_.display(), "keyboard_probe_c", 20);
  ASSERT_TRUE(w);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  wirekit::test::send_key(x_.display(), *w, XK_a, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // held: some delays pass
  wirekit::test::send_key(x_.display(), *w, XK_a, false);
  wirekit::test::send_key(x_.display(), *w, XK_Escape, true);
  wirekit::test::send_key(x_.display(), *w, XK_Escape, false);
  const auto r = child.finish(20);
  EXPECT_EQ(r.status, 0);
  // codes 1e@N 9e@M 01@.. 81@.., with M after N: the release came after delays.
  int down = -1, up = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "codes 1e@%d 9e@%d", &down, &up), 2) << r.out;
  EXPECT_GT(up, down) << r.out;
  EXPECT_NE(r.out.find(" 01@"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 81@"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("keys 1e61 011b"), std::string::npos) << r.out;
}

// Waits until the program's output holds `text`.
bool wait_output(wirekit::test::Child& child, const std::string& text, double seconds) {
  return wirekit::test::wait_until(seconds,
                                   [&] { return child.output().find(text) != std::string::npos; });
}

// Where the system pointer is, in the window's coordinates.
std::optional<std::pair<int, int>> pointer_in(Display* d, Window w) {
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  if (!XQueryPointer(d, w, &root, &child, &rx, &ry, &wx, &wy, &mask)) return std::nullopt;
  return std::make_pair(wx, wy);
}

bool wait_pointer(Display* d, Window w, int x, int y) {
  return wirekit::test::wait_until(20, [&] { return pointer_in(d, w) == std::make_pair(x, y); });
}

TEST_F(WindowBackend, MouseIsPresentFollowsThePointerAndIsDrawnAtTheWindowScale) {
  wirekit::test::Child child(PROBE_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                                          {"WIREKIT_KEYS", ""}, {"ASAN_OPTIONS", no_leak_check}},
                             "mouse");
  const auto w = wait_for_window(x_.display(), "surface_probe", 20);
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_output(child, "mouse 65535\nat 100 50\n", 20)) << child.output();
  // The program's move has taken the pointer along before the user moves it.
  ASSERT_TRUE(wait_pointer(x_.display(), *w, 201, 101));
  // Over screen pixel (200, 300): window pixel (400, 600) at scale 2, plus one to be inside.
  XWarpPointer(x_.display(), None, *w, 0, 0, 0, 0, 2 * 200 + 1, 2 * 300 + 1);
  XFlush(x_.display());
  ASSERT_TRUE(wait_output(child, "at 200 300\n", 20)) << child.output();
  Shot s;
  wirekit::test::wait_until(20, [&] {
    s = screenshot(x_.display(), *w);
    return s.scale == 2 && s.at(201, 302) == (Rgb8{255, 255, 255});
  }, 100);
  ASSERT_EQ(s.scale, 2);
  EXPECT_TRUE(s.uniform);
  EXPECT_EQ(s.at(201, 302), (Rgb8{255, 255, 255}));  // inside the arrow
  EXPECT_EQ(s.at(205, 303), (Rgb8{0, 0, 0}));        // beside it: the screen as it is
  EXPECT_EQ(s.at(320, 240), (Rgb8{170, 0, 0}));      // the program's own dot
  ask_to_close(x_.display(), *w);
  EXPECT_EQ(child.finish().status, 0);
}

// Sends one command to the "site" probe and waits for its answer, the driver's position.
bool answers(wirekit::test::Child& child, const std::string& command, const std::string& answer,
             std::string& transcript) {
  child.type(command + "\n");
  transcript += answer + "\n";
  return wait_output(child, transcript, 20);
}

// The program's own moves of the cursor hold, even where the system pointer cannot follow
// exactly (past the window's edge, or at a fractional scale); the user's next move is taken.
TEST_F(WindowBackend, ProgramsOwnCursorMovesHoldUntilTheUserMoves) {
  wirekit::test::Child child(PROBE_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                                          {"WIREKIT_KEYS", ""}, {"ASAN_OPTIONS", no_leak_check}},
                             "site");
  const auto w = wait_for_window(x_.display(), "surface_probe", 20);
  ASSERT_TRUE(w);
  std::string said;
  ASSERT_TRUE(answers(child, "vbound", "at 320 240", said)) << child.output();
  // Row 490 lies below the picture: the pointer goes past the window's bottom edge.
  ASSERT_TRUE(answers(child, "site 100 490", "at 100 490", said)) << child.output();
  ASSERT_TRUE(wait_pointer(x_.display(), *w, 201, 981));
  EXPECT_TRUE(answers(child, "poll", "at 100 490", said)) << child.output();

  // 500x360: the picture is 480x360 at (10, 0), 0.75 window pixels a screen pixel.
  XResizeWindow(x_.display(), *w, 500, 360);
  XFlush(x_.display());
  ASSERT_TRUE(wirekit::test::wait_until(20, [&] {
    XWindowAttributes a;
    return XGetWindowAttributes(x_.display(), *w, &a) && a.width == 500 && a.height == 360;
  }));
  ASSERT_TRUE(answers(child, "poll", "at 100 490", said)) << child.output();
  ASSERT_TRUE(answers(child, "site 402 101", "at 402 101", said)) << child.output();
  ASSERT_TRUE(wait_pointer(x_.display(), *w, 311, 76));
  EXPECT_TRUE(answers(child, "poll", "at 402 101", said)) << child.output();

  XWarpPointer(x_.display(), None, *w, 0, 0, 0, 0, 341, 76);  // the user moves
  XFlush(x_.display());
  EXPECT_TRUE(answers(child, "poll", "at 441 101", said)) << child.output();
  child.end_input();
  EXPECT_EQ(child.finish().status, 0);
}

// A fast mouse sends hundreds of motion events a second; the window is presented with them at
// most about 60 times a second, as the X server's damage reports show, and the cursor follows.
TEST_F(WindowBackend, PointerMotionIsPresentedAtTheFrameRateNotPerEvent) {
  int damage_event = 0, damage_error = 0;
  ASSERT_TRUE(XDamageQueryExtension(x_.display(), &damage_event, &damage_error));
  wirekit::test::Child child(PROBE_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                                          {"WIREKIT_KEYS", ""}, {"ASAN_OPTIONS", no_leak_check}},
                             "mouse");
  const auto w = wait_for_window(x_.display(), "surface_probe", 20);
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_output(child, "at 100 50\n", 20)) << child.output();
  ASSERT_TRUE(wait_pointer(x_.display(), *w, 201, 101));  // the program's own move is done

  const Damage damage = XDamageCreate(x_.display(), *w, XDamageReportRawRectangles);
  auto drain = [&] {
    int presents = 0;
    while (XPending(x_.display()) > 0) {
      XEvent e;
      XNextEvent(x_.display(), &e);
      if (e.type == damage_event + XDamageNotify &&
          reinterpret_cast<XDamageNotifyEvent*>(&e)->more == False)
        ++presents;
    }
    return presents;
  };
  XSync(x_.display(), False);
  drain();
  const auto start = Clock::now();
  int presents = 0;
  for (int i = 0; i < 400; ++i) {  // about 500 motion events a second
    XWarpPointer(x_.display(), None, *w, 0, 0, 0, 0, 400 + i % 200, 600);
    XFlush(x_.display());
    std::this_thread::sleep_for(std::chrono::microseconds(2000));
    presents += drain();
  }
  ASSERT_TRUE(wait_output(child, "at 299 300\n", 20)) << "the cursor must follow the pointer";
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  XSync(x_.display(), False);
  presents += drain();
  EXPECT_LE(presents, seconds * 60 + 6) << "presents in " << seconds << " s";
  EXPECT_GE(presents, 2);
  XDamageDestroy(x_.display(), damage);
  ask_to_close(x_.display(), *w);
  EXPECT_EQ(child.finish().status, 0);
}

// Without a display server, SDL would open its offscreen driver: a window nobody sees. The
// message says which display did not answer, and what to set instead; nothing else is printed.
TEST(WindowWithoutDisplay, AskedForIsAGraphicsErrorAndUnsetFallsThrough) {
  struct Case {
    const char* surface;
    const char* display;
    const char* wayland;
    const char* sdl_driver;
    int status;
    const char* output;  // how standard output starts
  };
  const Case cases[] = {
      {"window", "", "", "", 1,
       "Graphics error: The window surface cannot open here: DISPLAY and WAYLAND_DISPLAY are "
       "unset, so there is no display to show it on; set WIREKIT_SURFACE=headless to run "
       "without a display\n"},
      {"WINDOW", ":65000", "", "", 1,
       "Graphics error: The window surface cannot open here: no display answers at "
       "DISPLAY=':65000'; set WIREKIT_SURFACE=headless to run without a display\n"},
      {"window", ":65000", "/nonexistent/wayland-9", "", 1,
       "Graphics error: The window surface cannot open here: no display answers at "
       "DISPLAY=':65000' or WAYLAND_DISPLAY='/nonexistent/wayland-9'; set"},
      {"window", "", "wayland-9", "", 1,
       "Graphics error: The window surface cannot open here: WAYLAND_DISPLAY='wayland-9' cannot "
       "be reached without XDG_RUNTIME_DIR, and DISPLAY is unset; set"},
      {"", ":65000", "", "", 1,
       "Graphics error: No display found; window: no display answers at DISPLAY=':65000'; "
       "terminal: standard output is not a terminal; set WIREKIT_SURFACE=headless to run "
       "without a display\n"},
      {"window", "", "", "offscreen", 0, ""},  // asked for by name: it opens
  };
  for (const Case& c : cases) {
    wirekit::test::Child child(CLIPDEMO_PATH, {{"WIREKIT_SURFACE", c.surface},
                                               {"DISPLAY", c.display},
                                               {"WAYLAND_DISPLAY", c.wayland},
                                               {"XDG_RUNTIME_DIR", ""},
                                               {"SDL_VIDEODRIVER", c.sdl_driver},
                                               {"WIREKIT_KEYS", c.status == 0 ? "1" : ""},
                                               {"ASAN_OPTIONS", no_leak_check}});
    child.end_input();  // at end of file, the error path does not wait for a key
    const auto r = child.finish(60);
    EXPECT_EQ(r.status, c.status) << c.surface << "/" << c.display << "/" << c.sdl_driver;
    EXPECT_EQ(r.out.rfind(c.output, 0), 0u) << r.out;
    if (c.status == 1) {
      EXPECT_NE(r.out.find("\nPress any key to halt:"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "") << c.surface << "/" << c.display << "/" << c.wayland;
    }
  }
}

// The window's pixels as they are, without assuming the 640x480 screen.
struct RawShot {
  int width = 0, height = 0;
  std::vector<Rgb8> px;
  Rgb8 at(int x, int y) const { return px[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

RawShot raw_screenshot(Display* d, Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  RawShot shot;
  XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (im == nullptr) return shot;
  shot.width = a.width;
  shot.height = a.height;
  shot.px.resize(std::size_t(a.width) * std::size_t(a.height));
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(im, x, y);
      shot.px[std::size_t(y) * std::size_t(a.width) + std::size_t(x)] =
          Rgb8{std::uint8_t((p >> 16) & 255), std::uint8_t((p >> 8) & 255), std::uint8_t(p & 255)};
    }
  XDestroyImage(im);
  return shot;
}

// Every mode fills the same 4:3 picture: the page's outline is the picture's edge, and its
// middle row and column land in the middle of the picture, each axis scaled by its own factor.
TEST_F(WindowBackend, EveryModeIsShownAtFourByThree) {
  struct Case { int mode, height; };
  for (const Case c : {Case{VGALO, 200}, Case{VGAMED, 350}, Case{VGAHI, 480}}) {
    wirekit::test::Child child(MODE_PROBE_PATH, {{"DISPLAY", x_.name()},
                                                 {"WIREKIT_SURFACE", "window"},
                                                 {"WIREKIT_SPEED", "max"}, {"WIREKIT_KEYS", ""},
                                                 {"ASAN_OPTIONS", no_leak_check}},
                               std::to_string(c.mode));
    const auto w = wait_for_window(x_.display(), "mode_probe", 20);
    ASSERT_TRUE(w) << c.height;
    RawShot s;
    const Rgb8 white{255, 255, 255};
    // The picture of 1280x960 (scale 2 of 640x480) centred in the window.
    int left = 0, top = 0;
    wirekit::test::wait_until(20, [&] {
      s = raw_screenshot(x_.display(), *w);
      left = (s.width - 1280) / 2;
      top = (s.height - 960) / 2;
      // Drawn last: the middle column, page x 319, is window columns 638 and 639.
      return s.width >= 1280 && s.height >= 960 && s.at(left + 638, top + 100) == green;
    }, 100);
    ASSERT_GE(s.width, 1280) << c.height;
    // The outline: white at the picture's four edges, black just outside them.
    EXPECT_EQ(s.at(left, top + 100), white) << c.height;
    EXPECT_EQ(s.at(left + 1279, top + 100), white) << c.height;
    EXPECT_EQ(s.at(left + 100, top), white) << c.height;
    EXPECT_EQ(s.at(left + 100, top + 959), white) << c.height;
    if (left > 0) {
      EXPECT_EQ(s.at(left - 1, top + 100), black) << c.height;
    }
    if (top > 0) {
      EXPECT_EQ(s.at(left + 100, top - 1), black) << c.height;
    }
    // A page row is 960 / height window rows tall: the middle row's band is that tall.
    int first = -1, last = -1;
    for (int y = 0; y < 960; ++y)
      if (s.at(left + 100, top + y) == red) {
        if (first < 0) first = y;
        last = y;
      }
    ASSERT_GE(first, 0) << c.height;
    const double rows_per_page_row = 960.0 / c.height;
    EXPECT_NEAR(last - first + 1, rows_per_page_row, 1.0) << c.height;
    EXPECT_NEAR(first, (c.height - 1) / 2 * rows_per_page_row, 1.5) << c.height;
    ask_to_close(x_.display(), *w);  // counts as Esc, the key the probe waits for
    EXPECT_EQ(child.finish().status, 0) << c.height;
  }
}

// Text mode fills the same 4:3 picture: the 640 x 400 of 80 x 25 cells stretched down it, the
// screen's edge cells at the picture's edges and its middle row in the middle.
TEST_F(WindowBackend, TextModeIsShownAtFourByThree) {
  wirekit::test::Child child(TEXT_PROBE_PATH, {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"},
                                               {"WIREKIT_KEYS", ""},
                                               {"ASAN_OPTIONS", no_leak_check}},
                             "edges");
  const auto w = wait_for_window(x_.display(), "text_probe", 20);
  ASSERT_TRUE(w);
  const Rgb8 white{255, 255, 255};
  RawShot s;
  int left = 0, top = 0;
  wirekit::test::wait_until(20, [&] {
    s = raw_screenshot(x_.display(), *w);
    left = (s.width - 1280) / 2;
    top = (s.height - 960) / 2;
    return s.width >= 1280 && s.height >= 960 && s.at(left + 1279, top + 959) == white;
  }, 100);
  ASSERT_GE(s.width, 1280);
  EXPECT_EQ(s.at(left, top), white);
  EXPECT_EQ(s.at(left + 1279, top), white);
  EXPECT_EQ(s.at(left, top + 959), white);
  EXPECT_EQ(s.at(left + 100, top + 100), black);
  // A text row is 16 pixel rows, 960 / 400 window rows each: the red row's band.
  int first = -1, last = -1;
  for (int y = 0; y < 960; ++y)
    if (s.at(left + 640, top + y) == red) {
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0);
  EXPECT_NEAR(last - first + 1, 16 * 2.4, 1.5);
  EXPECT_NEAR(first, 12 * 16 * 2.4, 1.5);
  ask_to_close(x_.display(), *w);  // counts as Esc, the key the probe waits for
  EXPECT_EQ(child.finish().status, 0);
}

}  // namespace

namespace {

// A window smaller than the page shrinks the picture by area: every thin line stays whole,
// dimmer where it shares a window row with black, never dropped where nearest-pixel scaling
// would skip its row, and a diagonal stays unbroken.
TEST_F(WindowBackend, ASmallWindowKeepsEveryThinLine) {
  wirekit::test::Child child(MODE_PROBE_PATH, {{"DISPLAY", x_.name()},
                                               {"WIREKIT_SURFACE", "window"},
                                               {"WIREKIT_SPEED", "max"}, {"WIREKIT_KEYS", ""},
                                               {"ASAN_OPTIONS", no_leak_check}},
                             "lines");
  const auto w = wait_for_window(x_.display(), "mode_probe", 20);
  ASSERT_TRUE(w);
  XResizeWindow(x_.display(), *w, 400, 300);  // 0.625 window pixels a page pixel
  XFlush(x_.display());
  const auto lit = [](Rgb8 c) { return c.r > 0 || c.g > 0 || c.b > 0; };
  // The window rows that page row y covers, at 300 / 480.
  const auto rows_of = [](int y) { return std::pair{y * 300 / 480, ((y + 1) * 300 - 1) / 480}; };
  RawShot s;
  const auto line_whole = [&](int y) {
    const auto [first, last] = rows_of(y);
    for (int x = 40 * 400 / 640 + 1; x < 600 * 400 / 640; ++x) {
      bool any = false;
      for (int r = first; r <= last; ++r) any = any || lit(s.at(x, r));
      if (!any) return false;
    }
    return true;
  };
  // Drawn last: the diagonal's far end.
  ASSERT_TRUE(wirekit::test::wait_until(20, [&] {
    s = raw_screenshot(x_.display(), *w);
    return s.width == 400 && s.height == 300 && line_whole(50 + 13 * 29);
  }, 100)) << s.width << "x" << s.height;
  for (int k = 0; k < 30; ++k)
    EXPECT_TRUE(line_whole(50 + 13 * k)) << "line at page row " << 50 + 13 * k;
  // The diagonal from (40, 40) to (600, 440): in each window column along it, a lit pixel near
  // its row.
  for (int x = 40 * 400 / 640 + 1; x < 600 * 400 / 640; ++x) {
    const double page_x = (x + 0.5) * 640 / 400;
    const int y = static_cast<int>((40 + (page_x - 40) * 400 / 560) * 300 / 480);
    bool any = false;
    for (int r = std::max(0, y - 2); r <= std::min(299, y + 2); ++r)
      any = any || (s.at(x, r).r > 0 && s.at(x, r).g > 0 && s.at(x, r).b < s.at(x, r).r);
    EXPECT_TRUE(any) << "the diagonal breaks at window column " << x;
  }
  ask_to_close(x_.display(), *w);
  EXPECT_EQ(child.finish().status, 0);
}

}  // namespace
