// Era-speed pacing: drawing advances an emulated clock at WIREKIT_SPEED pixels per second, the
// program waits when it runs ahead, and the screen is presented at most 60 times a second.
// The clock is a parameter, so that tests run on a clock of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "surface/session/settings.h"

namespace wirekit::surface {

class Backend;
class MouseDriver;
class Screen;
struct Input;

class Pacer {
 public:
  using clock = std::chrono::steady_clock;
  using Now = clock::time_point (*)();

  // speed 0 means as fast as the machine allows.
  explicit Pacer(double pixels_per_second = Settings::default_speed, Now now = clock::now)
      : speed_(pixels_per_second), now_(now) {}

  // Accounts for `pixels` just drawn: waits while the emulated clock is ahead of the real one
  // (pumping events into `input` meanwhile), and presents when a frame is due. What is shown is
  // the screen with the mouse's cursor over it.
  void drew(std::size_t pixels, Backend& backend, const Screen& screen, Input input);
  // Real time the program spent waiting (delay): the emulated clock moves on with it, so the
  // drawing after it keeps its pace rather than catching up.
  void waited(clock::duration spent);
  // Presents if what is shown changed and a frame is due: for a program that polls.
  void present_if_due(Backend& backend, const Screen& screen, const MouseDriver& mouse);
  // Presents now if what is shown changed since the last present: before a wait, at the end.
  void flush(Backend& backend, const Screen& screen, const MouseDriver& mouse);
  // Milliseconds until a present is due for a change not yet shown; -1 when all is shown.
  int ms_until_due(const Screen& screen, const MouseDriver& mouse) const;

 private:
  void present_if_due(Backend& backend, const Screen& screen, const MouseDriver& mouse,
                      clock::time_point now);
  void present(Backend& backend, const Screen& screen, const MouseDriver& mouse,
               clock::time_point now);

  double speed_;
  Now now_;
  bool started_ = false;
  clock::time_point origin_{};
  double ahead_ = 0;  // emulated seconds of drawing since origin_
  clock::time_point next_present_{};  // no present before this
  std::uint64_t presented_generation_ = ~std::uint64_t{0};
};

}  // namespace wirekit::surface
