// Outside input shown in a message: quoted, control and non-ASCII bytes escaped, cut short,
// so that a message can neither grow without limit nor drive the terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace wirekit {

// `text` in single quotes, each byte outside printable ASCII (and the quote and backslash) as
// \xNN, and at most `limit` characters of it followed by "...".
inline std::string shown_safely(std::string_view text, std::size_t limit = 40) {
  std::string out = "'";
  std::size_t shown = 0;
  for (const char ch : text) {
    if (shown == limit) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f || c == '\'' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
    ++shown;
  }
  return out + "'";
}

}  // namespace wirekit
