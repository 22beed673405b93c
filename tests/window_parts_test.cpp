// The window's arithmetic and key table, without a display: the letterbox at whole and
// fractional scales and on HiDPI screens, pointer and pixel mapping, the echo of the program's
// own pointer moves, which SDL drivers count as a display, and that every path a key can take
// (window, terminal or standard input, script) gives the same console codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/session/backend.h"
#include "surface/devices/key_decoder.h"
#include "surface/devices/keyscript.h"
#include "surface/backends/web/web_keys.h"
#include "surface/backends/window/window_keys.h"
#include "surface/backends/window/area_scale.h"
#include "surface/backends/window/window_layout.h"

namespace {

using namespace wirekit::surface;

TEST(WindowLayout, PictureTakesTheLargestWholeFactorOrAFractionBelowOne) {
  struct Case { int w, h; Rect r; };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},
      {1600, 1200, {160, 120, 1280, 960}},   {1300, 970, {10, 5, 1280, 960}},
      {2000, 960, {360, 0, 1280, 960}},  {1000, 1000, {180, 260, 640, 480}},
      {500, 360, {10, 0, 480, 360}},     {320, 480, {0, 120, 320, 240}},
      {639, 479, {0, 0, 638, 479}},      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 1, 1}},              {-5, 7, {0, 3, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(picture_rect(c.w, c.h), c.r) << c.w << "x" << c.h;
}

TEST(WindowLayout, PointerAndPixelMapBothWaysAtEveryScale) {
  struct Case { WindowSize window; Point pointer, pixel; };
  const Case cases[] = {
      {{1280, 960, 1280, 960}, {401, 601}, {200, 300}},
      {{1280, 960, 1280, 960}, {0, 0}, {0, 0}},
      {{1280, 960, 1280, 960}, {1279, 959}, {639, 479}},
      {{1300, 970, 1300, 970}, {5, 2}, {-3, -2}},       // in the letterbox: off the screen
      {{640, 480, 1280, 960}, {200, 150}, {200, 150}},  // HiDPI: two pixels a point
      {{500, 360, 500, 360}, {10, 0}, {0, 0}},          // a fraction: 0.75 pixels a pixel
      {{500, 360, 500, 360}, {489, 359}, {638, 478}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_at(c.window, c.pointer), c.pixel)
        << c.window.points_w << "x" << c.window.points_h << " at " << c.pointer.x << ","
        << c.pointer.y;
  }
  // Where the window has at least a pixel for each screen pixel, a pixel's point maps back to it.
  const WindowSize sizes[] = {{1280, 960, 1280, 960}, {1300, 970, 1300, 970},
                              {640, 480, 1280, 960}, {700, 500, 700, 500}};
  for (const WindowSize& w : sizes)
    for (int y = 0; y < 480; y += 7)
      for (int x = 0; x < 640; x += 7)
        ASSERT_EQ(pixel_at(w, point_over(w, {x, y})), (Point{x, y})) << w.points_w << " " << x << "," << y;
}

// A 640x350 or 640x200 page fills the same 4:3 picture: the pointer maps to its rows by the
// page's own factor, and back.
TEST(WindowLayout, PagesOfEveryModeMapBothWaysOverTheWholePicture) {
  struct Case { PageSize page; Point pointer, pixel; };
  const WindowSize w{1280, 960, 1280, 960};
  const Case cases[] = {
      {{640, 350}, {640, 480}, {320, 175}}, {{640, 350}, {1279, 959}, {639, 349}},
      {{640, 200}, {640, 480}, {320, 100}}, {{640, 200}, {0, 4}, {0, 0}},
      {{640, 200}, {0, 5}, {0, 1}},         {{640, 480}, {640, 480}, {320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_at(w, c.pointer, c.page), c.pixel)
        << c.page.height << " at " << c.pointer.x << "," << c.pointer.y;
  }
  for (const PageSize page : {PageSize{640, 350}, PageSize{640, 200}})
    for (int y = 0; y < page.height; y += 3)
      ASSERT_EQ(pixel_at(w, point_over(w, {17, y}, page), page), (Point{17, y})) << page.height;
}

// The echo of a warp is ignored until the user moves; a warp past the window's edge comes back
// clamped to it.
TEST(WindowLayout, TheEchoOfAWarpIsNotAUsersMove) {
  WarpEcho echo;
  EXPECT_FALSE(echo.is_echo({5, 5}));  // no warp yet
  echo.warped({201, 981}, 1280, 960);
  EXPECT_TRUE(echo.is_echo({201, 959}));
  EXPECT_TRUE(echo.is_echo({201, 959}));  // repeated echoes too
  EXPECT_FALSE(echo.is_echo({202, 959}));  // the user moved
  EXPECT_FALSE(echo.is_echo({201, 959}));  // and back again: that is the user too
  echo.warped({-4, 10}, 1280, 960);
  EXPECT_TRUE(echo.is_echo({0, 10}));
}

TEST(WindowLayout, OffscreenAndDummyDriversAreADisplayOnlyWhenAskedFor) {
  struct Case { const char* driver; const char* asked; bool display; };
  const Case cases[] = {
      {"x11", "", true},           {"wayland", "", true},
      {"offscreen", "", false},    {"dummy", "", false},
      {"offscreen", "x11", false}, {"offscreen", "offscreen", true},
      {"dummy", "DUMMY", true},    {"dummy", "x11,dummy", true},
      {"dummy", "dummyx", false},  {"offscreen", "x11,,wayland", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(counts_as_display(c.driver, c.asked), c.display) << c.driver << " / " << c.asked;
}

// Area scaling: each target pixel is the mean of what it covers, so the picture's light is kept
// and no source row or column is skipped; equal sizes change nothing.
TEST(AreaScale, MeansOfWhatEachPixelCovers) {
  const auto image = [](int w, int h, auto value) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] =
              value(x, y, c);
    return px;
  };
  std::vector<std::uint8_t> out;
  const auto same = image(5, 3, [](int x, int y, int c) { return std::uint8_t(x * 40 + y * 7 + c); });
  area_scale(same, 5, 3, out, 5, 3);
  EXPECT_EQ(out, same);
  // Halved across: pairs of columns averaged, rounded to the nearest level.
  const auto pairs = image(4, 1, [](int x, int, int) { return std::uint8_t(x % 2 ? 101 : 0); });
  area_scale(pairs, 4, 1, out, 2, 1);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{51, 51, 51, 51, 51, 51, 51, 51}));
  // Doubled down: each row twice.
  const auto rows = image(1, 2, [](int, int y, int) { return std::uint8_t(y ? 200 : 10); });
  area_scale(rows, 1, 2, out, 1, 4);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{10, 10, 10, 10, 10, 10, 10, 10, 200, 200, 200, 200,
                                            200, 200, 200, 200}));
  // 640 x 480 to 400 x 300: every one-pixel row of light shows in the rows it covers, and the
  // total light is the same at the new scale.
  const auto lines =
      image(640, 480, [](int, int y, int) { return std::uint8_t(y % 7 == 3 ? 255 : 0); });
  area_scale(lines, 640, 480, out, 400, 300);
  double in_light = 0, out_light = 0;
  for (std::uint8_t v : lines) in_light += v;
  for (std::uint8_t v : out) out_light += v;
  EXPECT_NEAR(out_light, in_light * (400.0 * 300) / (640.0 * 480), in_light * 0.002);
  for (int y = 3; y < 480; y += 7) {
    const int first = y * 300 / 480, last = ((y + 1) * 300 - 1) / 480;
    int brightest = 0;
    for (int r = first; r <= last; ++r)
      brightest = std::max<int>(brightest, out[std::size_t(r) * 400 * 4 + 200 * 4]);
    EXPECT_GE(brightest, 80) << "page row " << y;
  }
}

// Only the drivers that the settings give a display to reach are tried, in SDL's order; with
// none, the reason names the settings, and a failure names the displays that did not answer.
TEST(WindowLayout, VideoDriversAreThoseTheSettingsCanReach) {
  struct Case {
    const char *display, *wayland, *runtime, *sdl;
    std::vector<std::string> drivers;
    const char* why_none;    // when there are none
    const char* no_answer;   // no_display_answers
  };
  const Case cases[] = {
      {":0", "", "", "", {"x11"}, "", "no display answers at DISPLAY=':0'"},
      {":0", "wayland-0", "/run/user/1", "", {"x11", "wayland"}, "",
       "no display answers at DISPLAY=':0' or WAYLAND_DISPLAY='wayland-0'"},
      {"", "wayland-0", "/run/user/1", "", {"wayland"}, "",
       "no display answers at WAYLAND_DISPLAY='wayland-0'"},
      {"", "/tmp/w", "", "", {"wayland"}, "", "no display answers at WAYLAND_DISPLAY='/tmp/w'"},
      {":0", "wayland-0", "", "", {"x11"}, "", "no display answers at DISPLAY=':0'"},
      {"", "wayland-0", "", "", {},
       "WAYLAND_DISPLAY='wayland-0' cannot be reached without XDG_RUNTIME_DIR, and DISPLAY is "
       "unset", ""},
      {"", "", "/run/user/1", "", {},
       "DISPLAY and WAYLAND_DISPLAY are unset, so there is no display to show it on", ""},
      {":0", "", "", "kmsdrm", {}, "", ""},  // SDL_VIDEODRIVER: SDL chooses
  };
  for (const Case& c : cases) {
    Settings s;
    s.display = c.display;
    s.wayland_display = c.wayland;
    s.xdg_runtime_dir = c.runtime;
    s.sdl_videodriver = c.sdl;
    std::string why;
    EXPECT_EQ(video_drivers(s, &why), c.drivers) << c.display << " / " << c.wayland;
    EXPECT_EQ(why, c.why_none) << c.display << " / " << c.wayland;
    if (*c.no_answer != '\0') {
      EXPECT_EQ(no_display_answers(s), c.no_answer);
    }
    EXPECT_EQ(window_available(s, nullptr), !c.drivers.empty() || *c.sdl != '\0');
  }
}

// One key as each path sees it: the window's key symbol (or its text, for printable keys), the
// bytes a terminal sends, the script's name, and the codes a program of the era reads.
struct Key {
  const char* name;
  SDL_Keycode sym;
  const char* text;  // what the window's text input gives, if the key is printable
  std::string bytes;
  const char* script;
  std::vector<int> codes;
};

const Key keys[] = {
    {"a", SDLK_a, "a", "a", "a", {'a'}},
    {"Enter", SDLK_RETURN, nullptr, "\r", "enter", {13}},
    {"Esc", SDLK_ESCAPE, nullptr, "\x1b", "esc", {27}},
    {"Space", SDLK_SPACE, " ", " ", "space", {32}},
    {"Tab", SDLK_TAB, nullptr, "\t", "tab", {9}},
    {"Backspace", SDLK_BACKSPACE, nullptr, "\x7f", "backspace", {8}},
    {"Up", SDLK_UP, nullptr, "\x1b[A", "up", {0, 72}},
    {"Down", SDLK_DOWN, nullptr, "\x1b[B", "down", {0, 80}},
    {"Left", SDLK_LEFT, nullptr, "\x1b[D", "left", {0, 75}},
    {"Right", SDLK_RIGHT, nullptr, "\x1b[C", "right", {0, 77}},
    {"Home", SDLK_HOME, nullptr, "\x1b[H", "home", {0, 71}},
    {"End", SDLK_END, nullptr, "\x1b[F", "end", {0, 79}},
    {"PgUp", SDLK_PAGEUP, nullptr, "\x1b[5~", "pgup", {0, 73}},
    {"PgDn", SDLK_PAGEDOWN, nullptr, "\x1b[6~", "pgdn", {0, 81}},
    {"Ins", SDLK_INSERT, nullptr, "\x1b[2~", "ins", {0, 82}},
    {"Del", SDLK_DELETE, nullptr, "\x1b[3~", "del", {0, 83}},
    {"F1", SDLK_F1, nullptr, "\x1bOP", "f1", {0, 59}},
    {"F5", SDLK_F5, nullptr, "\x1b[15~", "f5", {0, 63}},
    {"F10", SDLK_F10, nullptr, "\x1b[21~", "f10", {0, 68}},
    {"F12", SDLK_F12, nullptr, "\x1b[24~", "f12", {0, 134}},
};

TEST(KeyPaths, WindowTerminalStandardInputAndScriptGiveTheSameCodes) {
  for (const Key& k : keys) {
    std::vector<int> window;
    const ConsoleCodes c = console_codes(k.sym, KMOD_NONE);
    for (int i = 0; i < c.size; ++i) window.push_back(c.codes[std::size_t(i)]);
    if (k.text != nullptr) {
      EXPECT_EQ(c.size, 0) << k.name << ": printable keys come as text only";
      for (const char* t = k.text; *t; ++t) window.push_back(static_cast<unsigned char>(*t));
    }
    EXPECT_EQ(window, k.codes) << "window: " << k.name;

    KeyDecoder decoder;  // the terminal backend and standard input share it
    KeyQueue q;
    decoder.feed({reinterpret_cast<const unsigned char*>(k.bytes.data()), k.bytes.size()}, q);
    decoder.flush(q);
    std::vector<int> terminal;
    while (q.waiting() && !q.ended()) terminal.push_back(q.take());
    EXPECT_EQ(terminal, k.codes) << "terminal: " << k.name;

    KeyScript script(k.script);
    std::vector<int> scripted;
    for (std::size_t i = 0; i < k.codes.size(); ++i) scripted.push_back(script.getch());
    EXPECT_EQ(scripted, k.codes) << "script: " << k.name;
  }
}

// The keyboard port's make codes of each key: the window's from SDL's place of the key, the
// browser's from its name of the place, a terminal's from what the key typed (pressed and
// released at once) all agree.
TEST(KeyPaths, WindowBrowserAndTerminalGiveTheSameScanCodes) {
  struct Place {
    const char* name;
    SDL_Scancode sdl;
    const char* web;
    std::string bytes;  // what a terminal sends for it; empty for keys it cannot send
    int scan;
  };
  const Place places[] = {
      {"Esc", SDL_SCANCODE_ESCAPE, "Escape", "\x1b", 0x01},
      {"1", SDL_SCANCODE_1, "Digit1", "1", 0x02},
      {"0", SDL_SCANCODE_0, "Digit0", "0", 0x0B},
      {"minus", SDL_SCANCODE_MINUS, "Minus", "-", 0x0C},
      {"Backspace", SDL_SCANCODE_BACKSPACE, "Backspace", "\x7f", 0x0E},
      {"Tab", SDL_SCANCODE_TAB, "Tab", "\t", 0x0F},
      {"q", SDL_SCANCODE_Q, "KeyQ", "q", 0x10},
      {"Enter", SDL_SCANCODE_RETURN, "Enter", "\r", 0x1C},
      {"a", SDL_SCANCODE_A, "KeyA", "a", 0x1E},
      {"L", SDL_SCANCODE_L, "KeyL", "L", 0x26},
      {"quote", SDL_SCANCODE_APOSTROPHE, "Quote", "'", 0x28},
      {"z", SDL_SCANCODE_Z, "KeyZ", "z", 0x2C},
      {"m", SDL_SCANCODE_M, "KeyM", "m", 0x32},
      {"slash", SDL_SCANCODE_SLASH, "Slash", "/", 0x35},
      {"space", SDL_SCANCODE_SPACE, "Space", " ", 0x39},
      {"F1", SDL_SCANCODE_F1, "F1", "\x1bOP", 0x3B},
      {"F10", SDL_SCANCODE_F10, "F10", "\x1b[21~", 0x44},
      {"F11", SDL_SCANCODE_F11, "F11", "\x1b[23~", 0x57},
      {"F12", SDL_SCANCODE_F12, "F12", "\x1b[24~", 0x58},
      {"Home", SDL_SCANCODE_HOME, "Home", "\x1b[H", 0x47},
      {"Up", SDL_SCANCODE_UP, "ArrowUp", "\x1b[A", 0x48},
      {"PgUp", SDL_SCANCODE_PAGEUP, "PageUp", "\x1b[5~", 0x49},
      {"Left", SDL_SCANCODE_LEFT, "ArrowLeft", "\x1b[D", 0x4B},
      {"Right", SDL_SCANCODE_RIGHT, "ArrowRight", "\x1b[C", 0x4D},
      {"End", SDL_SCANCODE_END, "End", "\x1b[F", 0x4F},
      {"Down", SDL_SCANCODE_DOWN, "ArrowDown", "\x1b[B", 0x50},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, "PageDown", "\x1b[6~", 0x51},
      {"Ins", SDL_SCANCODE_INSERT, "Insert", "\x1b[2~", 0x52},
      {"Del", SDL_SCANCODE_DELETE, "Delete", "\x1b[3~", 0x53},
      {"keypad 8", SDL_SCANCODE_KP_8, "Numpad8", "", 0x48},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, "NumpadEnter", "", 0x1C},
      {"left Shift", SDL_SCANCODE_LSHIFT, "ShiftLeft", "", 0x2A},
      {"right Shift", SDL_SCANCODE_RSHIFT, "ShiftRight", "", 0x36},
      {"Ctrl", SDL_SCANCODE_RCTRL, "ControlRight", "", 0x1D},
      {"Alt", SDL_SCANCODE_LALT, "AltLeft", "", 0x38},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, "CapsLock", "", 0x3A},
      {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, "NumLock", "", 0x45},
      {"a key the PC lacks", SDL_SCANCODE_LGUI, "MetaLeft", "", 0},
  };
  for (const Place& p : places) {
    EXPECT_EQ(pc_scan_code(p.sdl), p.scan) << "window: " << p.name;
    EXPECT_EQ(wirekit::surface::web_scan_code(p.web), p.scan) << "browser: " << p.name;
    if (p.bytes.empty()) continue;
    KeyDecoder decoder;
    KeyQueue q;
    decoder.feed({reinterpret_cast<const unsigned char*>(p.bytes.data()), p.bytes.size()}, q);
    decoder.flush(q);
    EXPECT_EQ(q.take_scan(), p.scan) << "terminal: " << p.name;
    EXPECT_EQ(q.take_scan(), p.scan | 0x80) << "terminal: " << p.name << " comes up at once";
    EXPECT_EQ(q.take_scan(), -1) << "terminal: " << p.name;
  }
  // Every letter and digit of SDL's has its key.
  for (int k = SDL_SCANCODE_A; k <= SDL_SCANCODE_0; ++k)
    EXPECT_NE(pc_scan_code(static_cast<SDL_Scancode>(k)), 0) << k;
}

TEST(KeyPaths, WindowControlAndShiftCombinations) {
  EXPECT_EQ(console_codes(SDLK_c, KMOD_LCTRL).codes[0], 3);
  EXPECT_EQ(console_codes(SDLK_z, KMOD_RCTRL).codes[0], 26);
  const ConsoleCodes back_tab = console_codes(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(back_tab.size, 2);
  EXPECT_EQ(back_tab.codes[1], 15);
  EXPECT_EQ(console_codes(SDLK_c, KMOD_NONE).size, 0);  // comes as text
}

}  // namespace
