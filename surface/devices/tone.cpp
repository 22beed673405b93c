// The square wave's samples: a phase counter in whole numbers, so the frequency never drifts.
#include "surface/devices/tone.h"

namespace wirekit::surface {

void SquareWave::fill(std::span<std::int16_t> out) {
  const unsigned hz = hz_.load();
  if (hz == 0 || hz > rate_ / 2) {
    for (auto& s : out) s = 0;
    return;
  }
  // Each sample moves the phase by 2 * hz; every rate_ of phase is half a period.
  for (auto& s : out) {
    phase_ += 2u * std::uint64_t{hz};
    while (phase_ >= rate_) {
      phase_ -= rate_;
      high_ = !high_;
    }
    s = high_ ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
}

}  // namespace wirekit::surface
