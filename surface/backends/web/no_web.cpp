// Native builds have no web page to draw on: the web backend is never available there.
#include "surface/session/backend.h"

namespace wirekit::surface {

const bool web_built = false;
bool web_available(const Settings&, std::string*) { return false; }
std::unique_ptr<Backend> open_web(const char*, const Settings&, std::string* error) {
  if (error) *error = "only the WebAssembly build runs in a web page";
  return nullptr;
}

}  // namespace wirekit::surface
