// Builds without SDL2 (WIREKIT_WINDOW=OFF) report the window backend unavailable.
#include "surface/session/backend.h"

namespace wirekit::surface {

const bool window_built = false;
bool window_available(const Settings&, std::string*) { return false; }
std::unique_ptr<Backend> open_window(const char*, const Settings&, std::string* error) {
  if (error) *error = "this build has no window backend";
  return nullptr;
}

}  // namespace wirekit::surface
