// The text over the picture, in the default font: the status line along the bottom and the
// help screen of keys.
#pragma once

#include <cstddef>
#include <string>

namespace wkview {

constexpr int status_top = 468;  // the status line's rows run from here to the bottom
constexpr std::size_t status_columns = 79;  // 8-pixel characters, with a margin

void draw_status(const std::string& text);
void draw_help();

}  // namespace wkview
