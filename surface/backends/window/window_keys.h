// The console codes of the keys the window receives, and the PC scan codes of the keys pressed
// and released, apart from the window so that the tables are tested without a display.
// Printable characters come as text, not through the console table.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>

namespace wirekit::surface {

struct ConsoleCodes {
  std::array<int, 2> codes{};
  int size = 0;  // 0: the key gives nothing here (its text, if any, comes as text input)
};

ConsoleCodes console_codes(SDL_Keycode sym, Uint16 mod);
// The make code the PC keyboard gives for the key at that place, 0 for keys it lacks. Keys of
// the enhanced keyboard (the separate arrows, Insert ... Page Down, right Ctrl and Alt, keypad
// Enter and slash) give the make code of the key they doubled, without the 0xE0 before it.
int pc_scan_code(SDL_Scancode key);

}  // namespace wirekit::surface
