// Era-speed pacing: drawing advances an emulated clock at WIREKIT_SPEED pixels per second, the
// program waits when it runs ahead, and the screen is presented at most 60 times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wirekit::surface {

class Backend;
class KeyQueue;
class Screen;

class Pacer {
 public:
  using clock = std::chrono::steady_clock;
  static constexpr double default_speed = 200000.0;  // about 3 s for one clipdemo cycle

  // "max", a positive number of pixels per second, or empty for the default; nullopt if bad.
  static std::optional<double> parse_speed(std::string_view text);

  // speed 0 means as fast as the machine allows.
  explicit Pacer(double pixels_per_second = default_speed) : speed_(pixels_per_second) {}

  // Accounts for `pixels` just drawn: waits while the emulated clock is ahead of the real one
  // (pumping events meanwhile), and presents when a frame is due.
  void drew(std::size_t pixels, Backend& backend, const Screen& screen, KeyQueue& keys);
  // Real time the program spent waiting (delay): the emulated clock moves on with it, so the
  // drawing after it keeps its pace rather than catching up.
  void waited(clock::duration spent);
  // Presents now if the screen changed since the last present.
  void flush(Backend& backend, const Screen& screen);

 private:
  void present_if_due(Backend& backend, const Screen& screen, clock::time_point now);
  void present(Backend& backend, const Screen& screen, clock::time_point now);

  double speed_;
  bool started_ = false;
  clock::time_point origin_{};
  double ahead_ = 0;  // emulated seconds of drawing since origin_
  clock::time_point next_present_{};  // no present before this
  std::uint64_t presented_generation_ = ~std::uint64_t{0};
};

}  // namespace wirekit::surface
