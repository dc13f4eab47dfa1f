// The one random generator that every game rule draws from.
//
// A Mersenne twister (std::mt19937), seeded once at start-up (from --seed when given) and by tests that
// need a repeatable run. Random(n) maps one 32-bit draw onto 0..n-1 by multiplying and keeping the high
// 32 bits, so a seed gives the same sequence with every standard library. Main thread only.
#pragma once

#include <cstdint>

namespace qw {

// A uniform integer 0..n-1; 0 for n <= 0, without drawing.
int32_t Random(int32_t n);
// Restarts the shared sequence from seed.
void Randomize(uint32_t seed);

}  // namespace qw
