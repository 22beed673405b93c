// Scripted keyboard (WIREKIT_KEYS): "N" makes the next N kbhit calls report no key, any other
// item is a key that becomes waiting. Once used up, Esc is always waiting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wirekit::surface {

class KeyScript {
 public:
  // Items the parser cannot read are reported in `problems` and skipped.
  explicit KeyScript(std::string_view script, std::vector<std::string>* problems = nullptr);

  bool kbhit();  // no key while a count runs; otherwise the next key (or Esc at the end) waits
  int getch();   // passes over counts and takes the next key; Esc once the script is used up

 private:
  struct Item {
    std::uint64_t idle;  // kbhit calls still to report no key (count items)
    int key;             // the key, or -1 for a count item
  };

  std::vector<Item> items_;
  std::size_t next_ = 0;
};

}  // namespace wirekit::surface
