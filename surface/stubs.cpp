// Backends not built into this library report themselves unavailable.
#include "surface/backend.h"

namespace wirekit::surface {

bool window_available() { return false; }
std::unique_ptr<Backend> open_window(const char*, std::string* error) {
  if (error) *error = "this build has no window backend";
  return nullptr;
}
bool terminal_available() { return false; }
std::unique_ptr<Backend> open_terminal(const char*, std::string* error) {
  if (error) *error = "this build has no terminal backend";
  return nullptr;
}

}  // namespace wirekit::surface
