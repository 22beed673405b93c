// The headless backend: nothing is shown (snapshots still record the screen), drawing runs at
// full speed, and keys come from standard input.
#include "surface/session/backend.h"
#include "surface/devices/key_reader.h"

namespace wirekit::surface {
namespace {

class Headless final : public Backend {
 public:
  void present(const Screen&, const MouseDriver&) override {}
  void pump(Input input, int timeout_ms) override { read_console(input_, input.keys, timeout_ms); }
  void close() override {}
  bool shows_drawing() const override { return false; }
  bool has_keyboard() const override { return false; }

 private:
  KeyReader input_{0};  // standard input
};

}  // namespace

std::unique_ptr<Backend> open_headless(const char*, const Settings&, std::string*) {
  return std::make_unique<Headless>();
}

}  // namespace wirekit::surface
