// libFuzzer target: any bytes as a WIREKIT_MOUSE script: read as the settings read it (its
// warnings shown safely), then played through the driver's reading functions as a program
// calls them, the first byte choosing the functions. The cursor stays on the screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/shown_check.h"
#include "surface/devices/mouse.h"
#include "surface/devices/mousescript.h"
#include "surface/session/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned pattern = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto settings = wirekit::surface::read_settings([&](const char* name) {
    return std::string_view(name) == "WIREKIT_MOUSE" ? text.c_str() : nullptr;
  });
  for (const auto& w : settings.warnings) wirekit::fuzz::require_shown_safely(w);
  auto& driver = wirekit::surface::mouse_driver();
  driver.set_present(true);
  driver.use_script(wirekit::surface::MouseScript(text));
  constexpr std::uint16_t reads[] = {3, 5, 6, 11};
  for (int step = 0; step < 64; ++step) {
    wirekit::surface::MouseRegisters r{};
    r.ax = reads[(pattern >> (2 * (step % 4))) & 3];
    r.bx = static_cast<std::uint16_t>(step % 4);
    driver.call(r);
    if (driver.x() < 0 || driver.x() > 639 || driver.y() < 0 || driver.y() > 479) __builtin_trap();
  }
  driver.use_script(std::nullopt);
  driver.set_present(false);
  return 0;
}
