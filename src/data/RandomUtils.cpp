/*
 * Draws and reseeds go through one function-local generator, created on first use.
 */
#include "data/RandomUtils.h"

#include <random>

namespace qw {

namespace {

std::mt19937& SharedGenerator() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace

int32_t Random(int32_t n) {
  if (n <= 0) {
    return 0;
  }
  const uint64_t draw = SharedGenerator()();
  // A draw of 0x80000000 with n = 6 gives 3.
  return static_cast<int32_t>((draw * static_cast<uint64_t>(n)) >> 32);
}

void Randomize(uint32_t seed) {
  SharedGenerator().seed(seed);
}

}  // namespace qw
