// Float to 16-bit screen integer: truncation toward zero, as the 16-bit original converted.
// Whole parts outside the 16-bit range keep their low 16 bits; NaN and infinities give 0.
#pragma once

#include <cmath>
#include <cstdint>

namespace wirekit::runtime {

inline std::int16_t trunc_to_int16(double value) {
  if (!std::isfinite(value)) return 0;
  // fmod is exact, so the low 16 bits of the whole part survive whatever its size.
  const double whole = std::fmod(std::trunc(value), 65536.0);
  return static_cast<std::int16_t>(static_cast<std::int32_t>(whole));
}

inline std::int16_t trunc_to_int16(float value) {
  return trunc_to_int16(static_cast<double>(value));
}

}  // namespace wirekit::runtime
