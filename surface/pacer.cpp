// Pacing of drawing against the real clock, and the 60 Hz limit on presents.
#include "surface/pacer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "surface/backend.h"
#include "surface/mouse.h"
#include "surface/screen.h"

namespace wirekit::surface {
namespace {

constexpr auto frame_interval = std::chrono::microseconds(16667);
// Past this much lag the emulated clock is pulled forward instead of racing to catch up.
constexpr double max_lag_seconds = 0.1;

// What is shown changes with the screen and with the mouse cursor; both counts only grow.
std::uint64_t shown_generation(const Screen& screen) {
  return screen.generation() + mouse_driver().generation();
}

}  // namespace

std::optional<double> Pacer::parse_speed(std::string_view text) {
  if (text.empty()) return default_speed;
  if (text == "max") return 0.0;
  double v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // This libc++ (Emscripten's) has no floating-point from_chars; its C library has only the C
  // locale, so strtod reads the same text, once what from_chars refuses is refused here too.
  const std::string copy(text);
  char* end = nullptr;
  const bool starts_number = (copy[0] >= '0' && copy[0] <= '9') || copy[0] == '.' || copy[0] == '-';
  if (!starts_number || copy.find_first_of("xX") != std::string::npos ||
      (v = std::strtod(copy.c_str(), &end), end != copy.c_str() + copy.size()) ||
      !std::isfinite(v) || v <= 0) {
    return std::nullopt;
  }
#else
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || !std::isfinite(v) ||
      v <= 0) {
    return std::nullopt;
  }
#endif
  return v;
}

void Pacer::present_if_due(Backend& backend, const Screen& screen, clock::time_point now) {
  if (now < next_present_) return;
  present(backend, screen, now);
}

void Pacer::waited(clock::duration spent) {
  if (started_) ahead_ += std::chrono::duration<double>(spent).count();
}

void Pacer::flush(Backend& backend, const Screen& screen) { present(backend, screen, clock::now()); }

// A present that is slow (a loaded machine, a sanitizer build, a busy terminal) holds the next
// one back by as long as it took, so presenting never takes more than about half the time and
// drawing still moves on; otherwise every drawing call would present and drawing would crawl.
void Pacer::present(Backend& backend, const Screen& screen, clock::time_point now) {
  next_present_ = now + frame_interval;
  if (shown_generation(screen) == presented_generation_) return;
  presented_generation_ = shown_generation(screen);
  backend.present(screen);
  const auto end = clock::now();
  next_present_ = std::max(next_present_, end + (end - now));
}

void Pacer::drew(std::size_t pixels, Backend& backend, const Screen& screen, KeyQueue& keys) {
  auto now = clock::now();
  if (speed_ <= 0) {
    present_if_due(backend, screen, now);
    return;
  }
  if (!started_) {
    started_ = true;
    origin_ = now;
  }
  ahead_ += static_cast<double>(pixels) / speed_;
  const double real = std::chrono::duration<double>(now - origin_).count();
  if (real - ahead_ > max_lag_seconds) ahead_ = real - max_lag_seconds;
  present_if_due(backend, screen, now);
  // Wait in slices of at most one frame, so the screen keeps being presented while we wait.
  for (double wait = ahead_ - real; wait > 0.002;) {
    const int ms = static_cast<int>(std::fmin(wait, 0.016) * 1000.0);
    backend.pump(keys, ms);
    now = clock::now();
    present_if_due(backend, screen, now);
    wait = ahead_ - std::chrono::duration<double>(now - origin_).count();
  }
}

}  // namespace wirekit::surface
