// Scripted keyboard (WIREKIT_KEYS): "N" makes the next N kbhit calls report no key, any other
// item is a key that becomes waiting ('c' in single quotes is the character c, digits and the
// comma among them). Once used up, Esc is always waiting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wirekit::surface {

class KeyScript {
 public:
  // Items the parser cannot read are reported in `problems` (as written) and skipped.
  explicit KeyScript(std::string_view script, std::vector<std::string>* problems = nullptr);

  bool kbhit();  // no key while a count runs; otherwise the next key (or Esc at the end) waits
  int getch();   // passes over counts and takes the next code; Esc once the script is used up
  bool used_up() const;  // no key is left in it

  // A key's codes: one, or 0 and a scan code.
  struct Key {
    std::array<int, 2> codes{};
    int size = 0;  // 0: no key
  };
  // One step of a program that polls the keyboard port or has its own keyboard handler: a
  // count waits one step (no key), a key is taken whole; Esc once the script is used up.
  Key step();
  // The next key whole (what is left of it, if getch took its first code), passing over counts.
  Key take_key();

 private:
  struct Item {
    std::uint64_t idle = 0;      // kbhit calls still to report no key (count items)
    std::array<int, 2> codes{};  // a key's codes: one, or 0 and a scan code
    int size = 0;                // codes in `codes`; 0 for a count
    int taken = 0;               // codes already taken by getch
  };

  std::vector<Item> items_;
  std::size_t next_ = 0;
};

}  // namespace wirekit::surface
