// Escape sequences of xterm, VT220, rxvt and the Linux console, mapped to console key codes.
#include "surface/devices/key_decoder.h"

#include "surface/devices/keys.h"

namespace wirekit::surface {
namespace {

namespace k = keycode;

// Longer escape sequences are no key: they are dropped once this long.
constexpr std::size_t longest_sequence = 32;

// Keys read from bytes are pressed and released at once: a terminal reports no releases.
void push_extended(KeyQueue& keys, int scan) { keys.typed_extended(scan); }

// The scan code of a final letter (CSI or SS3), or 0.
int letter_scan(unsigned char c) {
  switch (c) {
    case 'A': return k::up;
    case 'B': return k::down;
    case 'C': return k::right;
    case 'D': return k::left;
    case 'H': return k::home;
    case 'F': return k::end;
    case 'Z': return k::shift_tab;
    case 'P': case 'Q': case 'R': case 'S': return k::f1 + (c - 'P');
    default: return 0;
  }
}

// The scan code of "ESC [ n ~", or 0.
int tilde_scan(int n) {
  switch (n) {
    case 1: case 7: return k::home;
    case 2: return k::insert;
    case 3: return k::del;
    case 4: case 8: return k::end;
    case 5: return k::page_up;
    case 6: return k::page_down;
    case 11: case 12: case 13: case 14: case 15: return k::f1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return k::f1 + 5 + (n - 17);
    case 23: return k::f11;
    case 24: return k::f12;
    default: return 0;
  }
}

enum class Parse { done, incomplete };

// The sequence that starts with ESC at s[0] and s[1] == '[' or 'O': pushes its key (if it is
// one) and sets `used` to its length.
Parse parse_sequence(std::string_view s, KeyQueue& keys, std::size_t& used) {
  if (s[1] == 'O') {  // SS3: one final byte
    if (s.size() < 3) return Parse::incomplete;
    used = 3;
    if (s[2] == 'M') keys.typed(k::enter);  // keypad Enter in application mode
    else if (const int scan = letter_scan(static_cast<unsigned char>(s[2]))) push_extended(keys, scan);
    return Parse::done;
  }
  if (s.size() >= 3 && s[2] == '[') {  // Linux console F1 to F5: ESC [ [ A to E
    if (s.size() < 4) return Parse::incomplete;
    used = 4;
    if (s[3] >= 'A' && s[3] <= 'E') push_extended(keys, k::f1 + (s[3] - 'A'));
    return Parse::done;
  }
  // CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, then one final byte.
  std::size_t i = 2;
  int first = 0;
  bool in_first = true;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3f) {
    if (s[i] >= '0' && s[i] <= '9' && in_first) first = first * 10 + (s[i] - '0');
    else in_first = false;  // ';' and what follows are modifiers, which are not kept
    if (first > 1000) first = 1000;
    ++i;
  }
  if (i >= s.size()) return Parse::incomplete;
  used = i + 1;
  const auto final_byte = static_cast<unsigned char>(s[i]);
  if (final_byte < 0x40 || final_byte > 0x7e) {
    used = i;  // not a sequence after all: the stray byte is read as typed
    return Parse::done;
  }
  const int scan = final_byte == '~' ? tilde_scan(first) : letter_scan(final_byte);
  if (scan != 0) push_extended(keys, scan);
  return Parse::done;
}

}  // namespace

void KeyDecoder::feed(std::span<const unsigned char> bytes, KeyQueue& keys) {
  held_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string_view s = held_;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b != 0x1b) {
      plain(keys, b);
      ++i;
      continue;
    }
    if (i + 1 == s.size()) break;  // Esc, or the start of a sequence: wait for more
    if (s[i + 1] != '[' && s[i + 1] != 'O') {
      keys.typed(k::esc);  // Esc followed by a key (Alt and a key, or Esc typed twice)
      ++i;
      continue;
    }
    std::size_t used = 0;
    if (parse_sequence(s.substr(i), keys, used) == Parse::incomplete) {
      if (s.size() - i < longest_sequence) break;
      used = s.size() - i;  // too long to be a key: dropped
    }
    i += used;
  }
  held_.erase(0, i);
}

// One byte that is not part of an escape sequence. A NUL stays 0 and the byte after it is a
// scan code, so that input written as console codes (0 and a scan code) reads as it was
// written.
void KeyDecoder::plain(KeyQueue& keys, unsigned char b) {
  if (after_nul_) {
    after_nul_ = false;
    keys.push(b);
    keys.tap(scancode::of_extended(b));
  } else if (b == 0) {
    after_nul_ = true;
    keys.push(0);
  } else if (b == '\r' || b == '\n') {
    keys.typed(k::enter);
  } else if (b == 0x7f) {
    keys.typed(k::backspace);
  } else if (b < 0x80) {
    keys.typed(b);  // the console keyboard has no characters past ASCII
  }
}

void KeyDecoder::flush(KeyQueue& keys) {
  if (held_.empty()) return;
  keys.typed(k::esc);
  for (std::size_t i = 1; i < held_.size(); ++i) plain(keys, static_cast<unsigned char>(held_[i]));
  held_.clear();
}

}  // namespace wirekit::surface
