// The platform settings, read from the environment in one place: which backend opens, the
// drawing pace, snapshots, the key script, the terminal's colour depth, and the few facts of
// the environment that decide which backends can open. Bad values become warnings.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/shown.h"

namespace wirekit::surface {

enum class ColourDepth { true_colour, indexed_256, ansi_16 };
// How the terminal backend shows graphics: pictures in the protocol the terminal answers to,
// one forced, or half blocks alone.
enum class TerminalGraphics { ask, kitty, sixel, off };

struct Settings {
  static constexpr double default_speed = 200000.0;  // about 3 s for one clipdemo cycle

  std::string surface;              // WIREKIT_SURFACE; empty: the best that can open
  double speed = default_speed;     // WIREKIT_SPEED in pixels per second; 0 for max
  std::string snapshot;             // WIREKIT_SNAPSHOT: a folder, or empty for none
  std::string record;               // WIREKIT_RECORD: a GIF file for the run, or empty
  std::optional<std::string> keys;  // WIREKIT_KEYS: a script in place of the keyboard
  std::optional<std::string> mouse;  // WIREKIT_MOUSE: a script in place of the mouse
  std::optional<ColourDepth> colours;  // WIREKIT_COLORS; none: guessed from the terminal
  bool console = true;              // WIREKIT_CONSOLE: off leaves the standard streams alone
  TerminalGraphics terminal_graphics = TerminalGraphics::ask;  // WIREKIT_TERMINAL_GRAPHICS

  // What the environment says about displays and terminals (empty when unset).
  std::string display, wayland_display, xdg_runtime_dir, sdl_videodriver, term, colorterm, tmux;

  // One line each, shown safely; report_warnings prints them.
  std::vector<std::string> warnings;
};

// A getenv-like lookup: the value, or null when the variable is unset.
using Lookup = std::function<const char*(const char*)>;

// Every setting, from `lookup` (the process environment by default). An empty value counts as
// unset, except for WIREKIT_KEYS, where it is a script without keys.
Settings read_settings(const Lookup& lookup = {});

// "max" (any case) gives 0; a decimal number of at least 1 pixel a second gives itself; anything
// else is refused. Independent of the locale and of floating-point std::from_chars.
std::optional<double> parse_speed(std::string_view text);
// "24bit", "256" or "16".
std::optional<ColourDepth> parse_colours(std::string_view text);
// The depth a terminal shows by its TERM and COLORTERM, or none when it cannot draw at all
// (TERM unset or dumb).
std::optional<ColourDepth> guess_colour_depth(std::string_view term, std::string_view colorterm);

// Outside input in a message, quoted and escaped (runtime/shown.h).
using wirekit::shown_safely;

// Writes each warning to standard error as "wirekit: <line>", each distinct line once in the
// life of the process.
void report_warnings(const std::vector<std::string>& warnings);

}  // namespace wirekit::surface
