// random(n) and randomize() on the C library's generator, as the era's library had them.
#include "surface/random.h"

#include <cstdlib>
#include <ctime>

int wirekit_random(int n) {
  if (n <= 0) return 0;
  // rand() * n / (RAND_MAX + 1), in 64 bits so that the product cannot overflow.
  const long long r = std::rand();
  return static_cast<int>(r * n / (static_cast<long long>(RAND_MAX) + 1));
}

void randomize(void) { std::srand(static_cast<unsigned>(std::time(nullptr))); }
