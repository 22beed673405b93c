// libFuzzer target: any bytes as a WIREKIT_KEYS script: read as the settings read it (its
// warnings shown safely), then played by kbhit and getch as a program polls, the first byte
// choosing which of the two each step calls. Every code is a key code or 0 of an extended key.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/shown_check.h"
#include "surface/devices/keyscript.h"
#include "surface/session/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned pattern = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto settings = wirekit::surface::read_settings(
      [&](const char* name) { return std::string_view(name) == "WIREKIT_KEYS" ? text.c_str() : nullptr; });
  for (const auto& w : settings.warnings) wirekit::fuzz::require_shown_safely(w);
  wirekit::surface::KeyScript keys(text);
  for (int step = 0; step < 256; ++step) {
    if (((pattern >> (step % 8)) & 1) != 0 && !keys.kbhit()) continue;
    const int code = keys.getch();
    if (code < 0 || code > 255) __builtin_trap();
  }
  return 0;
}
