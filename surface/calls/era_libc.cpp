// itoa, ltoa and ultoa, flushall and fcloseall as the era's C library had them. The calls of
// the era's names are weak, so that a program defining its own of the same form keeps its own.
#include "surface/era_libc.h"

#include <cstdint>
#include <cstdio>

namespace {

// `magnitude` in `radix`, after a minus sign when `negative`, into `out`.
char* write_number(unsigned long long magnitude, bool negative, char* out, int radix) {
  if (out == nullptr) return out;
  if (radix < 2 || radix > 36) {
    out[0] = '\0';
    return out;
  }
  char digits[64];
  int n = 0;
  do {
    const auto d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  char* p = out;
  if (negative) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = '\0';
  return out;
}

// A signed value: a minus sign in radix 10; in the others the bits of the era's type of
// `era_bits` when the value fits it, else all the bits of today's.
char* write_signed(long long value, int era_bits, int today_bits, char* out, int radix) {
  if (radix == 10) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return write_number(magnitude, negative, out, radix);
  }
  const long long era_min = -(1LL << (era_bits - 1));
  const int bits = value < 0 && value >= era_min ? era_bits : today_bits;
  const unsigned long long mask = bits >= 64 ? ~0ULL : (1ULL << bits) - 1;
  return write_number(static_cast<unsigned long long>(value) & mask, false, out, radix);
}

}  // namespace

extern "C" {

__attribute__((weak)) char* itoa(int value, char* string, int radix) {
  return write_signed(value, 16, 8 * int(sizeof(int)), string, radix);
}

__attribute__((weak)) char* ltoa(long value, char* string, int radix) {
  return write_signed(value, 32, 8 * int(sizeof(long)), string, radix);
}

__attribute__((weak)) char* ultoa(unsigned long value, char* string, int radix) {
  return write_number(value, false, string, radix);
}

__attribute__((weak)) int flushall(void) {
  std::fflush(nullptr);
  return 3;
}

int wirekit_fcloseall(void) {
  std::fflush(nullptr);
  return 0;
}

}  // extern "C"
