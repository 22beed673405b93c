// Scripted mouse (WIREKIT_MOUSE): moves and button presses that a run without a real mouse
// plays to the mouse driver, one step each time the program reads the mouse.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wirekit::surface {

struct MouseEvent {
  enum class Kind : std::uint8_t { move, press, release, wait };
  Kind kind = Kind::wait;
  int x = 0, y = 0;         // move: where to, in screen pixels
  int button = 0;           // press, release: 0 left, 1 right, 2 middle
  std::uint32_t reads = 0;  // wait: how many reads of the mouse see no change
};

// Comma-separated items, names in any case: "move X Y", "press B", "release B", "click B"
// (a press and its release), B one of left, right, middle; a number N holds the mouse still
// for the next N reads.
class MouseScript {
 public:
  // Items that cannot be read are put in `problems` and skipped.
  explicit MouseScript(std::string_view script, std::vector<std::string>* problems = nullptr);

  // The events that happen at this read: those up to the next count, which then holds the
  // mouse for its reads. Empty while a count runs or once the script is used up.
  std::span<const MouseEvent> step();
  bool used_up() const { return next_ >= items_.size(); }

 private:
  std::vector<MouseEvent> items_;
  std::size_t next_ = 0;
};

}  // namespace wirekit::surface
