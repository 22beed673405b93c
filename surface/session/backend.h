// The one narrow interface every backend sits behind: present a frame, pump events, close.
// Backends are chosen by name from a table; the screen model knows none of them.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "surface/devices/keys.h"
#include "surface/session/settings.h"

namespace wirekit::surface {

class MouseDriver;
class Screen;

// Where a backend's events go: keys into the queue, the pointer and its buttons into the mouse
// driver.
struct Input {
  KeyQueue& keys;
  MouseDriver& mouse;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen as it is now, with the mouse's cursor over it where the backend draws one.
  virtual void present(const Screen& screen, const MouseDriver& mouse) = 0;
  // Brings in waiting events; with none waiting, waits up to timeout_ms for one (-1: no limit).
  virtual void pump(Input input, int timeout_ms) = 0;
  virtual void close() = 0;
  // Whether drawing is paced and presented while it happens (false for headless). Once false
  // it stays false (a window that closed shows nothing more): the session stops asking.
  virtual bool shows_drawing() const = 0;
  // Whether a mouse comes with this backend (the window's pointer).
  virtual bool has_mouse() const { return false; }
  // Whether a keyboard comes with it (the window's, the page's, the terminal's), from which
  // standard input is typed; headless reads the real standard input instead.
  virtual bool has_keyboard() const { return true; }
  // Sounds a square wave of `hz` until the next call (0: silence); silent where there is no
  // sound, and never an error.
  virtual void tone(unsigned /*hz*/) {}
};

struct BackendEntry {
  const char* name;
  // Whether this backend can open here, without opening it; when not, why (in a few words for
  // a message that names the setting to change), or nothing where that is not worth saying.
  bool (*available)(const Settings& settings, std::string* why_not);
  // Opens it, or returns null and says why in `error`.
  std::unique_ptr<Backend> (*open)(const char* title, const Settings& settings,
                                   std::string* error);
  // Chosen only when WIREKIT_SURFACE names it, never as the best available.
  bool only_when_named = false;
  // Whether this build has it (not where its no_<name>.cpp stands in).
  bool built = true;
  // Where it shows the picture ("the terminal"), for advice to let the choice fall to it.
  const char* shows = nullptr;
};

// In the order of preference used when WIREKIT_SURFACE is unset.
std::span<const BackendEntry> backends();
// The names of the backends of `table` that this build has, as a message lists them: "window,
// terminal or headless".
std::string backend_names(std::span<const BackendEntry> table = backends());

std::unique_ptr<Backend> open_headless(const char* title, const Settings& settings,
                                       std::string* error);
std::unique_ptr<Backend> open_window(const char* title, const Settings& settings,
                                     std::string* error);
std::unique_ptr<Backend> open_terminal(const char* title, const Settings& settings,
                                       std::string* error);
std::unique_ptr<Backend> open_web(const char* title, const Settings& settings,
                                  std::string* error);
bool window_available(const Settings& settings, std::string* why_not);
bool terminal_available(const Settings& settings, std::string* why_not);
bool web_available(const Settings& settings, std::string* why_not);
// True where the backend is built, false in its stand-in.
extern const bool window_built, terminal_built, web_built;

}  // namespace wirekit::surface
