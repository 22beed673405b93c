// What the fuzz targets hold every message of outside input to: printable ASCII (lines apart)
// and lines of bounded length, whatever the input, as shown_safely makes them.
#pragma once

#include <cstddef>
#include <string_view>

namespace wirekit::fuzz {

inline void require_shown_safely(std::string_view text, std::size_t longest_line = 1024) {
  std::size_t line = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      line = 0;
      continue;
    }
    if (c < 0x20 || c >= 0x7f || ++line > longest_line) __builtin_trap();
  }
}

}  // namespace wirekit::fuzz
