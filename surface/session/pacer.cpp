// Pacing of drawing against the clock, and the 60 Hz limit on presents.
#include "surface/session/pacer.h"

#include <algorithm>
#include <cmath>

#include "surface/session/backend.h"
#include "surface/devices/mouse.h"
#include "surface/model/screen.h"

namespace wirekit::surface {
namespace {

constexpr auto frame_interval = std::chrono::microseconds(16667);
// Past this much lag the emulated clock is pulled forward instead of racing to catch up.
constexpr double max_lag_seconds = 0.1;

// What is shown changes with the screen and with the mouse cursor; both counts only grow.
std::uint64_t shown_generation(const Screen& screen, const MouseDriver& mouse) {
  return screen.generation() + mouse.generation();
}

}  // namespace

void Pacer::present_if_due(Backend& backend, const Screen& screen, const MouseDriver& mouse) {
  present_if_due(backend, screen, mouse, now_());
}

void Pacer::present_if_due(Backend& backend, const Screen& screen, const MouseDriver& mouse,
                           clock::time_point now) {
  if (now < next_present_) return;
  present(backend, screen, mouse, now);
}

void Pacer::waited(clock::duration spent) {
  if (started_) ahead_ += std::chrono::duration<double>(spent).count();
}

void Pacer::flush(Backend& backend, const Screen& screen, const MouseDriver& mouse) {
  present(backend, screen, mouse, now_());
}

int Pacer::ms_until_due(const Screen& screen, const MouseDriver& mouse) const {
  if (shown_generation(screen, mouse) == presented_generation_) return -1;
  const auto left = next_present_ - now_();
  if (left <= clock::duration::zero()) return 0;
  // Rounded up, so that the wait ends when the present is due and not just before.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// A present that is slow (a loaded machine, a sanitizer build, a busy terminal) holds the next
// one back by as long as it took, so presenting never takes more than about half the time and
// drawing still moves on; otherwise every drawing call would present and drawing would crawl.
void Pacer::present(Backend& backend, const Screen& screen, const MouseDriver& mouse,
                    clock::time_point now) {
  if (shown_generation(screen, mouse) == presented_generation_) return;
  next_present_ = now + frame_interval;
  presented_generation_ = shown_generation(screen, mouse);
  backend.present(screen, mouse);
  const auto end = now_();
  next_present_ = std::max(next_present_, end + (end - now));
}

void Pacer::drew(std::size_t pixels, Backend& backend, const Screen& screen, Input input) {
  auto now = now_();
  if (speed_ <= 0) {
    present_if_due(backend, screen, input.mouse, now);
    return;
  }
  if (!started_) {
    started_ = true;
    origin_ = now;
  }
  ahead_ += static_cast<double>(pixels) / speed_;
  const double real = std::chrono::duration<double>(now - origin_).count();
  if (real - ahead_ > max_lag_seconds) ahead_ = real - max_lag_seconds;
  present_if_due(backend, screen, input.mouse, now);
  // Wait in slices of at most one frame, so the screen keeps being presented while we wait.
  for (double wait = ahead_ - real; wait > 0.002;) {
    const int ms = static_cast<int>(std::fmin(wait, 0.016) * 1000.0);
    backend.pump(input, ms);
    now = now_();
    present_if_due(backend, screen, input.mouse, now);
    wait = ahead_ - std::chrono::duration<double>(now - origin_).count();
  }
}

}  // namespace wirekit::surface
