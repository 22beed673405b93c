// The browser build has no terminal: standard output is the page's text, not a screen to take.
#include "surface/session/backend.h"

namespace wirekit::surface {

const bool terminal_built = false;
bool terminal_available(const Settings&, std::string*) { return false; }
std::unique_ptr<Backend> open_terminal(const char*, const Settings&, std::string* error) {
  if (error) *error = "the browser build has no terminal";
  return nullptr;
}

}  // namespace wirekit::surface
