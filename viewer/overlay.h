// The text over the picture, in the default font: the status line along the bottom and the
// help screen of keys.
#pragma once

#include <cstddef>
#include <string>

namespace wkview {

// The two status lines' rows run from here to the bottom: what is shown, then how.
constexpr int status_top = 456;
constexpr std::size_t status_columns = 79;  // 8-pixel characters, with a margin

struct Status;
void draw_status(const Status& status);
void draw_help();

}  // namespace wkview
