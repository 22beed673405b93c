// Console codes for a key pressed in a web page, from the browser's name of the key
// (KeyboardEvent.key): the same codes the window backend gives for the same key; and the scan
// code of the key's place (KeyboardEvent.code), pressed and released.
#pragma once

#include <string_view>
#include <vector>

namespace wirekit::surface {

// One code for a plain key, 0 and the scan code for an extended one, none for keys the console
// keyboard does not have (Shift alone, non-ASCII characters, dead keys).
std::vector<int> web_console_codes(std::string_view key, bool ctrl);
// The make code the PC keyboard gives for the key at the place the browser names
// (KeyboardEvent.code: "KeyA", "Digit1", "ArrowUp", "ShiftLeft" ...), 0 for keys it lacks. The
// enhanced keyboard's doubled keys give the code of the key they doubled, without 0xE0.
int web_scan_code(std::string_view code);

}  // namespace wirekit::surface
