// The headless backend: nothing is shown (snapshots still record the screen), drawing runs at
// full speed, and keys come from standard input.
#include "surface/backend.h"
#include "surface/console.h"

namespace wirekit::surface {
namespace {

class Headless final : public Backend {
 public:
  void present(const Screen&) override {}
  void pump(KeyQueue& keys, int timeout_ms) override { read_console(keys, timeout_ms); }
  void close() override {}
  bool shows_drawing() const override { return false; }
};

bool always() { return true; }

}  // namespace

std::unique_ptr<Backend> open_headless(const char*, std::string*) {
  return std::make_unique<Headless>();
}

std::span<const BackendEntry> backends() {
  static const BackendEntry table[] = {
      {"window", window_available, open_window},
      {"terminal", terminal_available, open_terminal},
      {"headless", always, open_headless},
  };
  return table;
}

}  // namespace wirekit::surface
