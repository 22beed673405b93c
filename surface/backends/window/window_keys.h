// The console codes of the keys the window receives, apart from the window so that the table is
// tested without a display. Printable characters come as text, not through this table.
#pragma once

#include <SDL_keycode.h>

#include <array>

namespace wirekit::surface {

struct ConsoleCodes {
  std::array<int, 2> codes{};
  int size = 0;  // 0: the key gives nothing here (its text, if any, comes as text input)
};

ConsoleCodes console_codes(SDL_Keycode sym, Uint16 mod);

}  // namespace wirekit::surface
