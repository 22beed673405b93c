// The table of backends, in the order of preference used when WIREKIT_SURFACE is unset.
#include "surface/session/backend.h"

namespace wirekit::surface {
namespace {

bool always(const Settings&, std::string*) { return true; }

}  // namespace

std::span<const BackendEntry> backends() {
  // The web page first: in the browser it is the one real display (stdout looks like a tty).
  static const BackendEntry table[] = {
      {"web", web_available, open_web, false, "the page"},
      {"window", window_available, open_window, false, "a window"},
      {"terminal", terminal_available, open_terminal, false, "the terminal"},
      {"headless", always, open_headless, true},
  };
  return table;
}

}  // namespace wirekit::surface
