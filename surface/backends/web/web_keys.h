// Console codes for a key pressed in a web page, from the browser's name of the key
// (KeyboardEvent.key): the same codes the window backend gives for the same key.
#pragma once

#include <string_view>
#include <vector>

namespace wirekit::surface {

// One code for a plain key, 0 and the scan code for an extended one, none for keys the console
// keyboard does not have (Shift alone, non-ASCII characters, dead keys).
std::vector<int> web_console_codes(std::string_view key, bool ctrl);

}  // namespace wirekit::surface
