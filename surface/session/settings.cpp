// Reading and checking the WIREKIT_ settings; the one place that looks at the environment.
#include "surface/session/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <set>
#include <sstream>

#include "runtime/ascii.h"
#include "surface/devices/keyscript.h"
#include "surface/devices/mousescript.h"

namespace wirekit::surface {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits, an optional fraction and an optional exponent: the grammar of a plain decimal number,
// checked here so that the conversion below sees nothing else (no sign, space, hex, inf, nan).
bool is_decimal(std::string_view s) {
  std::size_t i = 0, digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

// The correctly rounded double of a decimal number, through the classic locale's stream
// conversion, which every C++ library has (unlike floating-point std::from_chars).
std::optional<double> to_double(std::string_view s) {
  if (!is_decimal(s)) return std::nullopt;
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || !std::isfinite(v)) return std::nullopt;  // out of range
  return v;
}

const char* lookup_value(const Lookup& lookup, const char* name) {
  return lookup ? lookup(name) : std::getenv(name);
}

std::string_view value(const Lookup& lookup, const char* name) {
  const char* v = lookup_value(lookup, name);
  return v == nullptr ? std::string_view{} : std::string_view{v};
}

void read_speed(std::string_view text, Settings& s) {
  if (text.empty()) return;
  if (const auto speed = parse_speed(text)) {
    s.speed = *speed;
    return;
  }
  s.warnings.push_back("WIREKIT_SPEED=" + shown_safely(text) +
                       " is not a speed: give pixels per second (a number of at least 1, such "
                       "as 50000 or 2.5e5) or max; using the default, 200000");
}

void read_colours(std::string_view text, Settings& s) {
  if (text.empty()) return;
  s.colours = parse_colours(text);
  if (!s.colours)
    s.warnings.push_back("WIREKIT_COLORS=" + shown_safely(text) +
                         " is not a colour depth: give 24bit, 256 or 16; guessing from TERM");
}

void read_terminal_graphics(std::string_view text, Settings& s) {
  if (text.empty()) return;
  constexpr std::pair<const char*, TerminalGraphics> names[] = {
      {"kitty", TerminalGraphics::kitty}, {"sixel", TerminalGraphics::sixel},
      {"off", TerminalGraphics::off}};
  for (const auto& [name, value] : names) {
    if (!equal_ignoring_case(text, name)) continue;
    s.terminal_graphics = value;
    return;
  }
  s.warnings.push_back("WIREKIT_TERMINAL_GRAPHICS=" + shown_safely(text) +
                       " is not kitty, sixel or off; asking the terminal");
}

// At most this many bad items of a script are named; the rest are counted in one line.
constexpr std::size_t named_script_problems = 3;

// What the items of a script are, for its warnings: "is not <one>", "more items that are not
// <many>".
struct ScriptItems {
  const char* setting;
  const char* one;
  const char* many;
};

// One warning for each distinct item of the script that could not be read, shown safely, a few
// at most.
void warn_of_items(const ScriptItems& kind, const std::vector<std::string>& problems,
                   Settings& s) {
  const std::string head = std::string(kind.setting) + ": ";
  std::set<std::string> seen;
  std::size_t named = 0, more = 0;
  for (const auto& item : problems) {
    if (!seen.insert(item).second) continue;
    if (named == named_script_problems) {
      ++more;
      continue;
    }
    ++named;
    s.warnings.push_back(head + shown_safely(item) + " is not " + kind.one + "; skipped");
  }
  if (more > 0)
    s.warnings.push_back(head + std::to_string(more) + " more items that are not " + kind.many +
                         "; skipped");
}

// Set but empty, the script has no keys: Esc waits at once.
void read_keys(const char* value, Settings& s) {
  if (value == nullptr) return;
  s.keys = std::string(value);
  std::vector<std::string> problems;
  KeyScript check(*s.keys, &problems);
  warn_of_items({"WIREKIT_KEYS", "a key or a count", "keys or counts"}, problems, s);
}

void read_mouse(const char* value, Settings& s) {
  if (value == nullptr) return;
  s.mouse = std::string(value);
  std::vector<std::string> problems;
  MouseScript check(*s.mouse, &problems);
  warn_of_items({"WIREKIT_MOUSE", "a mouse action or a count", "mouse actions or counts"},
                problems, s);
}

void read_console(std::string_view text, Settings& s) {
  if (text.empty() || equal_ignoring_case(text, "on")) return;
  if (equal_ignoring_case(text, "off")) {
    s.console = false;
    return;
  }
  s.warnings.push_back("WIREKIT_CONSOLE=" + shown_safely(text) +
                       " is not a console setting: give on or off; using on");
}

}  // namespace

std::optional<double> parse_speed(std::string_view text) {
  if (equal_ignoring_case(text, "max")) return 0.0;
  const auto v = to_double(text);
  // Below one pixel a second a single pixel would take longer than a second.
  if (!v || *v < 1.0) return std::nullopt;
  return v;
}

std::optional<ColourDepth> parse_colours(std::string_view text) {
  if (equal_ignoring_case(text, "24bit") || equal_ignoring_case(text, "truecolor"))
    return ColourDepth::true_colour;
  if (text == "256") return ColourDepth::indexed_256;
  if (text == "16") return ColourDepth::ansi_16;
  return std::nullopt;
}

std::optional<ColourDepth> guess_colour_depth(std::string_view term, std::string_view colorterm) {
  if (term.empty() || term == "dumb") return std::nullopt;
  if (equal_ignoring_case(colorterm, "truecolor") || equal_ignoring_case(colorterm, "24bit"))
    return ColourDepth::true_colour;
  if (term.find("256color") != std::string_view::npos) return ColourDepth::indexed_256;
  return ColourDepth::ansi_16;
}

Settings read_settings(const Lookup& lookup) {
  Settings s;
  s.surface = value(lookup, "WIREKIT_SURFACE");
  s.snapshot = value(lookup, "WIREKIT_SNAPSHOT");
  s.record = value(lookup, "WIREKIT_RECORD");
  read_speed(value(lookup, "WIREKIT_SPEED"), s);
  read_colours(value(lookup, "WIREKIT_COLORS"), s);
  read_console(value(lookup, "WIREKIT_CONSOLE"), s);
  read_keys(lookup_value(lookup, "WIREKIT_KEYS"), s);
  read_mouse(lookup_value(lookup, "WIREKIT_MOUSE"), s);
  s.display = value(lookup, "DISPLAY");
  s.wayland_display = value(lookup, "WAYLAND_DISPLAY");
  s.xdg_runtime_dir = value(lookup, "XDG_RUNTIME_DIR");
  s.sdl_videodriver = value(lookup, "SDL_VIDEODRIVER");
  s.term = value(lookup, "TERM");
  s.colorterm = value(lookup, "COLORTERM");
  s.tmux = value(lookup, "TMUX");
  read_terminal_graphics(value(lookup, "WIREKIT_TERMINAL_GRAPHICS"), s);
  return s;
}

namespace {

struct Reported {
  std::mutex lock;
  std::set<std::string> lines;
};
Reported& reported() {
  static Reported r;
  return r;
}

}  // namespace

void report_warnings(const std::vector<std::string>& warnings) {
  Reported& r = reported();
  const std::lock_guard<std::mutex> hold(r.lock);
  for (const auto& line : warnings) {
    if (!r.lines.insert(line).second) continue;
    const std::string text = "wirekit: " + line + "\n";
    std::fputs(text.c_str(), stderr);
  }
}

}  // namespace wirekit::surface
