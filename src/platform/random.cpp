#include "platform/random.h"

#include <cstdint>

namespace {

std::uint32_t state = 1;

}  // namespace

void SeedRandom(unsigned seed) {
  state = seed;
}

int NextRandom() {
  // A linear congruential step; the high bits are the well-mixed ones.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void SeedRandomFromTime(long long seconds) {
  const unsigned seed = static_cast<unsigned>(seconds & 0x7FFF);
  SeedRandom(seed);
  for (unsigned i = 0; i < (seed & 0xFF) + 10; ++i)
    NextRandom();
}
