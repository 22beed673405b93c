// libFuzzer target: any bytes as the values of the platform's settings, NUL between one and the
// next in the order below (an absent value is unset): read as initgraph reads them, every
// warning shown safely, and the colour depth guessed from what TERM and COLORTERM say.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/shown_check.h"
#include "surface/session/settings.h"

namespace {

constexpr std::array<const char*, 11> names = {
    "WIREKIT_SURFACE", "WIREKIT_SNAPSHOT", "WIREKIT_SPEED",   "WIREKIT_COLORS",
    "WIREKIT_KEYS",    "WIREKIT_MOUSE",    "WIREKIT_RECORD",  "DISPLAY",
    "WAYLAND_DISPLAY", "TERM",             "COLORTERM"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::optional<std::string>, names.size()> values;
  std::size_t at = 0;
  for (auto& v : values) {
    if (at > size) break;
    const auto* start = data + at;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(start, 0, size - at));
    const std::size_t n = nul ? static_cast<std::size_t>(nul - start) : size - at;
    v = std::string(reinterpret_cast<const char*>(start), n);
    at += n + 1;
  }
  const auto settings = wirekit::surface::read_settings([&](const char* name) -> const char* {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (std::strcmp(name, names[i]) == 0) return values[i] ? values[i]->c_str() : nullptr;
    }
    return nullptr;
  });
  for (const auto& w : settings.warnings) wirekit::fuzz::require_shown_safely(w);
  if (settings.speed < 0) __builtin_trap();
  (void)wirekit::surface::guess_colour_depth(settings.term, settings.colorterm);
  return 0;
}
