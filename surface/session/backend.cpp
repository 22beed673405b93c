// The table of backends, in the order of preference used when WIREKIT_SURFACE is unset.
#include "surface/session/backend.h"

#include <vector>

namespace wirekit::surface {
namespace {

bool always(const Settings&, std::string*) { return true; }

}  // namespace

std::span<const BackendEntry> backends() {
  // The web page first: in the browser it is the one real display (stdout looks like a tty).
  static const BackendEntry table[] = {
      {"web", web_available, open_web, false, web_built, "the page"},
      {"window", window_available, open_window, false, window_built, "a window"},
      {"terminal", terminal_available, open_terminal, false, terminal_built, "the terminal"},
      {"headless", always, open_headless, true},
  };
  return table;
}

std::string backend_names(std::span<const BackendEntry> table) {
  std::vector<const char*> names;
  for (const BackendEntry& entry : table)
    if (entry.built) names.push_back(entry.name);
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace wirekit::surface
