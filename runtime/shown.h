// Outside input shown in a message: control and non-ASCII bytes escaped, cut short, so that a
// message can neither grow without limit nor drive the terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace wirekit {

// Whether the text is set in single quotes (a value among words), or shown as it stands (a
// file name at the head of a message, as compilers print one).
enum class Quotes { around, none };

// `text` with each byte outside printable ASCII, and the backslash, as \xNN (in quotes the
// quote too), and at most `limit` bytes of it followed by "...".
inline std::string shown_safely(std::string_view text, std::size_t limit = 40,
                                Quotes quotes = Quotes::around) {
  const bool quoted = quotes == Quotes::around;
  std::string out = quoted ? "'" : "";
  std::size_t shown = 0;
  for (const char ch : text) {
    if (shown == limit) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f || (quoted && c == '\'') || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
    ++shown;
  }
  return quoted ? out + "'" : out;
}

// A path named by the user (a file, a folder), long enough to tell one from another.
inline std::string shown_path(std::string_view path) {
  return shown_safely(path, 200, Quotes::none);
}

}  // namespace wirekit
